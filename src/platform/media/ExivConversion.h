#pragma once
// Turns exiv2's Exif, IPTC and XMP data into the nested dictionaries of an image-properties record.
#include <exiv2/exiv2.hpp>

#include "platform/media/PropertyValue.h"

namespace pellora::platform::exiv {

// exiv2's process-wide set-up (thread-safe XMP toolkit, BMFF formats, no log output), done once.
void prepare();

// {Exif} from the Exif IFD, {TIFF} from IFD0, {GPS} from the GPS IFD; empty ones are left out.
void addExifDictionaries(const Exiv2::ExifData& exif, PropertyDictionary& properties);

// {IPTC} from the IIM datasets, where one is missing from its XMP counterpart.
void addIptcDictionary(const Exiv2::IptcData& iptc, const Exiv2::XmpData& xmp, PropertyDictionary& properties);

// The Exif value as a number of dots per inch, from a resolution tag and ResolutionUnit.
std::optional<double> resolutionInDpi(const Exiv2::ExifData& exif, const char* resolutionKey);

}  // namespace pellora::platform::exiv
