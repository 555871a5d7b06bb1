#pragma once
// One metadata item of an audio or video file: the key in its own key space (a container tag
// name or an ID3 frame identifier), the common key when the item has a format-independent
// meaning, and its value as text, point in time or number, as far as it has each.
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/PropertyNumber.h"
#include "platform/media/PropertyValue.h"

namespace pellora::platform {

struct MediaMetadataItem {
  std::optional<std::string> commonKey;  // one of mediaCommonKey
  std::optional<std::string> key;
  std::optional<std::string> stringValue;
  std::optional<Date> dateValue;
  std::optional<PropertyNumber> numberValue;
};

namespace mediaCommonKey {
inline constexpr std::string_view title = "title";
inline constexpr std::string_view creator = "creator";
inline constexpr std::string_view subject = "subject";
inline constexpr std::string_view description = "description";
inline constexpr std::string_view publisher = "publisher";
inline constexpr std::string_view contributor = "contributor";
inline constexpr std::string_view creationDate = "creationDate";
inline constexpr std::string_view lastModifiedDate = "lastModifiedDate";
inline constexpr std::string_view type = "type";
inline constexpr std::string_view format = "format";
inline constexpr std::string_view identifier = "identifier";
inline constexpr std::string_view source = "source";
inline constexpr std::string_view language = "language";
inline constexpr std::string_view relation = "relation";
inline constexpr std::string_view location = "location";
inline constexpr std::string_view copyrights = "copyrights";
inline constexpr std::string_view albumName = "albumName";
inline constexpr std::string_view author = "author";
inline constexpr std::string_view artist = "artist";
inline constexpr std::string_view artwork = "artwork";
inline constexpr std::string_view make = "make";
inline constexpr std::string_view model = "model";
inline constexpr std::string_view software = "software";
}  // namespace mediaCommonKey

}  // namespace pellora::platform
