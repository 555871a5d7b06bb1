#pragma once
// Qt's messages and those of the image libraries under its readers (libjpeg's and libpng's warnings
// come through Qt, libpng's errors and libtiff's messages straight from those libraries) are
// developer traces: they go to the debug log, written only under PELLORA_DEBUG. A fatal message
// still goes to standard error before Qt ends the program. (libpng's errors are routed from the
// moment this file is linked in: see png_set_error_fn in it.)
namespace pellora::platform {

// Once, before the QApplication is made.
void routeLibraryMessagesToDebugLog();

}  // namespace pellora::platform
