#pragma once
// The plain label the toolkit's label directives and the program's cells use: one line of text
// that cannot be edited or selected, with no frame and a clear background. The caller places it.
#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace pellora {

std::shared_ptr<platform::TextField> standardLabel(const std::string& title);

}  // namespace pellora
