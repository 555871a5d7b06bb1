/*
 * Opens an ICC profile from memory with Little CMS and returns its US English description, or
 * none. The profile is closed on every path after it opens.
 */
#include "platform/media/IccProfile.h"

#include <lcms2.h>

#include <climits>
#include <vector>

namespace pellora::platform {

std::optional<std::string> iccProfileDescription(const uint8_t* profile, size_t size) {
  // The upper bound keeps the size within cmsUInt32Number for the cast below.
  if (profile == nullptr || size < 132 || size > UINT_MAX) return std::nullopt;  // shorter than a profile header
  cmsHPROFILE handle = cmsOpenProfileFromMem(profile, static_cast<cmsUInt32Number>(size));
  if (handle == nullptr) return std::nullopt;
  std::optional<std::string> description;
  // With a null buffer the call only reports the length needed, terminator included.
  const cmsUInt32Number length = cmsGetProfileInfoASCII(handle, cmsInfoDescription, "en", "US", nullptr, 0);
  // A length of 1 holds only the terminator, so it gives no description.
  if (length > 1 && length < 4096) {
    std::vector<char> text(length);
    cmsGetProfileInfoASCII(handle, cmsInfoDescription, "en", "US", text.data(), length);
    // The string stops at the first NUL.
    std::string name(text.data());
    if (!name.empty()) description = std::move(name);
  }
  cmsCloseProfile(handle);
  return description;
}

}  // namespace pellora::platform
