#pragma once
// The five extraction models of the image-properties reader: which property of which dictionary
// is stored under which key, and how.
#include "readers/ImageIOHelper.h"

namespace pellora::imageio {

ImageIOHelper::ExtractionModel imageModel();  // the top level, 7 entries
ImageIOHelper::ExtractionModel gpsModel();    // 32 entries
ImageIOHelper::ExtractionModel iptcModel();   // 59 entries
ImageIOHelper::ExtractionModel tiffModel();   // 2 entries
ImageIOHelper::ExtractionModel exifModel();   // 44 entries

}  // namespace pellora::imageio
