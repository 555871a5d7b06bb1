/*
 * Holds the fixed inputs of the extract script's requests: three tag lists and a constant table of
 * upper-case file extensions without dots. Each list is built anew on every call, so a caller may
 * extend its copy. The printed and numeric forms of a coordinate are asked for separately:
 * GPSLatitude here and GPSLatitude# in the raw list.
 */
#include "readers/ExifToolTagLists.h"

namespace pellora::ExifToolTagLists {

// Includes the keys the GPS and IPTC states are derived from: GPSLatitudeRef and GPSLongitudeRef,
// and City, Country, Province-State and Sub-location.
std::vector<std::string> initialWhiteList() {
  return {
      "Composite:SubSecDateTimeOriginal", "Composite:SubSecCreateDate",
      "Composite:SubSecDigitalCreationDateTime", "DateTimeOriginal", "DateTimeDigitized", "ImageWidth",
      "ImageHeight", "ModifyDate", "Copyright", "ExposureTime", "FNumber", "ISOSpeed", "ExifVersion",
      "CreateDate", "OffsetTime", "OffsetTimeOriginal", "OffsetTimeDigitized", "ShutterSpeedValue",
      "ApertureValue", "SubSecTime", "SubSecTimeOriginal", "SubSecTimeDigitized", "ExifImageWidth",
      "ExifImageHeight", "SerialNumber", "LensMake", "LensModel", "LensSerialNumber", "ImageEditor",
      "Exposure", "GPSLatitude", "GPSLatitudeRef", "GPSLongitude", "GPSLongitudeRef", "GPSAltitude",
      "GPSAltitudeRef", "City", "Province-State", "Sub-location", "Country"};
}

// The trailing # asks ExifTool for the numeric value. The same names are the storage keys read
// back to derive the GPS state and to geocode the position.
std::vector<std::string> initialRawWhiteList() { return {"GPSLatitude#", "GPSLongitude#", "GPSAltitude#"}; }

// GeolocationCity, GeolocationSubregion and GeolocationFeatureCode are the three that the output
// parser combines into computedCity and computedSublocation. The other two reach storage as plain
// values.
std::vector<std::string> additionalWhiteList() {
  return {"GeolocationCity", "GeolocationCountry", "GeolocationRegion", "GeolocationSubregion", "GeolocationFeatureCode"};
}

// The extent 289 is part of the type and must equal the header's declaration. With fewer names the
// trailing elements would be empty views, and with more the code would not compile. The order is
// not strictly alphabetical (HEIC follows HIFF), so a lookup has to scan the whole table.
const std::array<std::string_view, 289> supportedFileFormats{
    "3FR", "3G2", "3GP", "3GP2", "3GPP", "A", "AA", "AAE", "AAX", "ACFM", "ACR", "AFM", "AI", "AIF", "AIFC",
    "AIFF", "AIT", "AMFM", "APE", "APNG", "ARQ", "ARW", "ASF", "AVI", "AZW", "AZW3", "BMP", "BPG", "BTF",
    "CHM", "CIFF", "COS", "CR2", "CR3", "CRM", "CRW", "CS1", "DC3", "DCM", "DCP", "DCR", "DFONT", "DIB",
    "DIC", "DICM", "DIVX", "DJV", "DJVU", "DLL", "DNG", "DOC", "DOCM", "DOCX", "DOT", "DOTM", "DOTX", "DPX",
    "DR4", "DS2", "DSS", "DV", "DVB", "DVR-MS", "DYLIB", "EIP", "EPS", "EPS2", "EPS3", "EPSF", "EPUB", "ERF",
    "EXE", "EXIF", "EXR", "EXV", "F4A", "F4B", "F4P", "F4V", "FFF", "FIT", "FITS", "FLA", "FLAC", "FLIF",
    "FLIR", "FLV", "FPF", "FPX", "GIF", "GPR", "HDP", "HDR", "HIF", "HIFF", "HEIC", "HEIF", "HTM", "HTML",
    "ICAL", "ICC", "ICM", "ICS", "IDML", "IIQ", "IND", "INDD", "INDT", "INSV", "INX", "ISO", "ITC", "J2C",
    "J2K", "JNG", "JP2", "JPC", "JPE", "JPEG", "JPF", "JPG", "JPM", "JPX", "JSON", "JXR", "K25", "KDC",
    "KEY", "KTH", "LA", "LFP", "LFR", "LNK", "LRV", "M2T", "M2TS", "M2V", "M4A", "M4B", "M4P", "M4V", "MAX",
    "MEF", "MIE", "MIF", "MIFF", "MKA", "MKS", "MKV", "MNG", "MOBI", "MODD", "MOI", "MOS", "MOV", "MP3",
    "MP4", "MPC", "MPEG", "MPG", "MPO", "MQV", "MRW", "MTS", "MXF", "NEF", "NEWER", "NMBTEMPLATE", "NRW",
    "NUMBERS", "O", "ODB", "ODC", "ODF", "ODG", "ODI", "ODP", "ODS", "ODT", "OFR", "OGG", "OGV", "OPUS",
    "ORF", "OTF", "PAC", "PAGES", "PBM", "PCD", "PCT", "PCX", "PDB", "PDF", "PEF", "PFA", "PFB", "PFM",
    "PGF", "PGM", "PICT", "PLIST", "PMP", "PNG", "POT", "POTM", "POTX", "PPM", "PPS", "PPSM", "PPSX", "PPT",
    "PPTM", "PPTX", "PRC", "PS", "PS2", "PS3", "PSB", "PSD", "PSDT", "PSP", "PSPFRAME", "PSPIMAGE",
    "PSPSHAPE", "PSPTUBE", "QIF", "QT", "QTI", "QTIF", "R3D", "RA", "RAF", "RAM", "RAR", "RAW", "RIF",
    "RIFF", "RM", "RMVB", "RPM", "RSRC", "RTF", "RV", "RW2", "RWL", "RWZ", "SEQ", "SKETCH", "SO", "SR2",
    "SRF", "SRW", "SVG", "SWF", "THM", "THMX", "TIF", "TIFF", "TORRENT", "TS", "TTC", "TTF", "TUB", "VCARD",
    "VCF", "VOB", "VRD", "VSD", "WAV", "WDP", "WEBM", "WEBP", "WMA", "WMV", "WTV", "WV", "X3F", "XCF",
    "XHTML", "XLA", "XLAM", "XLS", "XLSB", "XLSM", "XLSX", "XLT", "XLTM", "XLTX", "XMP"};

}  // namespace pellora::ExifToolTagLists
