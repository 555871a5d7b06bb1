#pragma once
// The addresses the application opens or reads, fixed when it is built (see app/CMakeLists.txt).
// Each is empty unless the build names it: then there is no updater, or no Help item for it.
namespace pellora::appAddresses {

inline constexpr const char* website = PELLORA_WEBSITE_URL;
inline constexpr const char* updateFeed = PELLORA_UPDATE_FEED_URL;
inline constexpr const char* troubleshooting = PELLORA_TROUBLESHOOTING_URL;
inline constexpr const char* contactDeveloper = PELLORA_CONTACT_URL;
inline constexpr const char* version = PELLORA_VERSION;

}  // namespace pellora::appAddresses
