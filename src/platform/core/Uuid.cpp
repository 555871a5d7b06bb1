/*
 * Generates a random UUID with libuuid and returns it as upper-case text.
 */
#include "platform/core/Uuid.h"

#include <uuid/uuid.h>

namespace pellora::platform {

std::string newUuidString() {
  uuid_t uuid;
  uuid_generate_random(uuid);
  char text[37];
  uuid_unparse_upper(uuid, text);
  return text;
}

}  // namespace pellora::platform
