/*
 * Names every key an image-properties record can hold: the top-level keys, the four nested
 * dictionaries and the keys within each. The keys are inline constexpr string_views, so each is a
 * single object shared by all translation units, with nothing built at start-up. Writers copy a
 * key's text into a std::string when storing it, so lookups match on the text, and the text
 * sometimes differs from the constant's name. Texts must be unique within one dictionary but may
 * repeat across dictionaries.
 */
#pragma once
// The keys of an image-properties record (see ImageProperties.h). The Exif, TIFF and GPS keys
// are the Exif tag names, the IPTC keys the IIM dataset names, plus the few values taken from XMP.
#include <string_view>

namespace pellora::platform::imageProperty {

// Top level.
inline constexpr std::string_view PixelWidth = "PixelWidth";
// Records get PixelHeight together with PixelWidth, and only when both dimensions are above zero.
inline constexpr std::string_view PixelHeight = "PixelHeight";
// A double in dots per inch, taken from JFIF density, PNG pHYs (converted from metres) or Exif
// XResolution; DPIHeight comes from the matching vertical value.
inline constexpr std::string_view DPIWidth = "DPIWidth";
inline constexpr std::string_view DPIHeight = "DPIHeight";
// For a PNG palette image this is 8, whatever the bit depth of its indices.
inline constexpr std::string_view Depth = "Depth";  // bits per sample
// A bool; a JPEG header gives false, and a PNG with tRNS gives true.
inline constexpr std::string_view HasAlpha = "HasAlpha";
// Present only when the embedded profile yields a description.
inline constexpr std::string_view ProfileName = "ProfileName";  // the embedded ICC profile's description
inline constexpr std::string_view ColorModel = "ColorModel";    // "RGB", "Gray" or "CMYK"

// The nested dictionaries.
inline constexpr std::string_view ExifDictionary = "{Exif}";
// Each of these names a nested dictionary at the top level; the keys under each later heading live
// inside the matching dictionary.
inline constexpr std::string_view GPSDictionary = "{GPS}";
inline constexpr std::string_view IPTCDictionary = "{IPTC}";
inline constexpr std::string_view TIFFDictionary = "{TIFF}";

// {Exif}
inline constexpr std::string_view ExifDateTimeOriginal = "DateTimeOriginal";  // "yyyy:MM:dd HH:mm:ss"
// Same text format as DateTimeOriginal.
inline constexpr std::string_view ExifDateTimeDigitized = "DateTimeDigitized";
inline constexpr std::string_view ExifOffsetTimeOriginal = "OffsetTimeOriginal";  // "+02:00"
inline constexpr std::string_view ExifSubjectDistance = "SubjectDistance";
inline constexpr std::string_view ExifMeteringMode = "MeteringMode";
inline constexpr std::string_view ExifLightSource = "LightSource";
inline constexpr std::string_view ExifFlash = "Flash";
inline constexpr std::string_view ExifFocalLength = "FocalLength";
inline constexpr std::string_view ExifMakerNote = "MakerNote";
inline constexpr std::string_view ExifUserComment = "UserComment";
// The text is spelled "SubSecTime" while the constant's name is spelled differently; lookups must
// use the text. Its digits are the fraction of a second for the matching DateTime.
inline constexpr std::string_view ExifSubsecTime = "SubSecTime";
inline constexpr std::string_view ExifSubsecTimeOriginal = "SubSecTimeOriginal";
inline constexpr std::string_view ExifSubsecTimeDigitized = "SubSecTimeDigitized";
inline constexpr std::string_view ExifColorSpace = "ColorSpace";
inline constexpr std::string_view ExifPixelXDimension = "PixelXDimension";
inline constexpr std::string_view ExifPixelYDimension = "PixelYDimension";
inline constexpr std::string_view ExifSubjectLocation = "SubjectLocation";
inline constexpr std::string_view ExifSceneType = "SceneType";
inline constexpr std::string_view ExifExposureMode = "ExposureMode";
inline constexpr std::string_view ExifWhiteBalance = "WhiteBalance";
inline constexpr std::string_view ExifDigitalZoomRatio = "DigitalZoomRatio";
// The text is "FocalLengthIn35mmFilm", longer than the constant's name.
inline constexpr std::string_view ExifFocalLenIn35mmFilm = "FocalLengthIn35mmFilm";
inline constexpr std::string_view ExifSceneCaptureType = "SceneCaptureType";
inline constexpr std::string_view ExifContrast = "Contrast";
inline constexpr std::string_view ExifSaturation = "Saturation";
inline constexpr std::string_view ExifSharpness = "Sharpness";
inline constexpr std::string_view ExifDeviceSettingDescription = "DeviceSettingDescription";
// The text is "SubjectDistanceRange", not the abbreviation in the constant's name.
inline constexpr std::string_view ExifSubjectDistRange = "SubjectDistanceRange";
inline constexpr std::string_view ExifImageUniqueID = "ImageUniqueID";
inline constexpr std::string_view ExifCameraOwnerName = "CameraOwnerName";
inline constexpr std::string_view ExifBodySerialNumber = "BodySerialNumber";
inline constexpr std::string_view ExifLensSpecification = "LensSpecification";
inline constexpr std::string_view ExifLensMake = "LensMake";
inline constexpr std::string_view ExifLensModel = "LensModel";
inline constexpr std::string_view ExifLensSerialNumber = "LensSerialNumber";
inline constexpr std::string_view ExifGamma = "Gamma";
inline constexpr std::string_view ExifExposureTime = "ExposureTime";
inline constexpr std::string_view ExifFNumber = "FNumber";
inline constexpr std::string_view ExifExposureProgram = "ExposureProgram";
inline constexpr std::string_view ExifShutterSpeedValue = "ShutterSpeedValue";
inline constexpr std::string_view ExifApertureValue = "ApertureValue";
inline constexpr std::string_view ExifBrightnessValue = "BrightnessValue";
// ISOSpeedRatings and ISOSpeed are separate Exif tags, and a record may carry either or both.
inline constexpr std::string_view ExifISOSpeedRatings = "ISOSpeedRatings";
inline constexpr std::string_view ExifISOSpeed = "ISOSpeed";
inline constexpr std::string_view ExifVersion = "ExifVersion";  // a list of numbers, e.g. 2, 3, 2

// {GPS}: latitude and longitude are positive degrees; the Ref values give the hemisphere.
inline constexpr std::string_view GPSVersion = "GPSVersionID";
// Example: a point 33.5 degrees south is stored as GPSLatitude 33.5 with GPSLatitudeRef "S".
inline constexpr std::string_view GPSLatitudeRef = "GPSLatitudeRef";
inline constexpr std::string_view GPSLatitude = "GPSLatitude";
inline constexpr std::string_view GPSLongitudeRef = "GPSLongitudeRef";
inline constexpr std::string_view GPSLongitude = "GPSLongitude";
// In Exif, 0 means above sea level and 1 below, while GPSAltitude itself stays non-negative.
inline constexpr std::string_view GPSAltitudeRef = "GPSAltitudeRef";
inline constexpr std::string_view GPSAltitude = "GPSAltitude";
inline constexpr std::string_view GPSTimeStamp = "GPSTimeStamp";  // "HH:mm:ss" (with a fraction if any)
inline constexpr std::string_view GPSSatellites = "GPSSatellites";
inline constexpr std::string_view GPSStatus = "GPSStatus";
inline constexpr std::string_view GPSMeasureMode = "GPSMeasureMode";
inline constexpr std::string_view GPSDOP = "GPSDOP";
inline constexpr std::string_view GPSSpeedRef = "GPSSpeedRef";
inline constexpr std::string_view GPSSpeed = "GPSSpeed";
inline constexpr std::string_view GPSTrackRef = "GPSTrackRef";
inline constexpr std::string_view GPSTrack = "GPSTrack";
inline constexpr std::string_view GPSImgDirectionRef = "GPSImgDirectionRef";
inline constexpr std::string_view GPSImgDirection = "GPSImgDirection";
inline constexpr std::string_view GPSMapDatum = "GPSMapDatum";
// Destination coordinates follow the same rule: positive degrees plus a Ref giving the hemisphere.
inline constexpr std::string_view GPSDestLatitudeRef = "GPSDestLatitudeRef";
inline constexpr std::string_view GPSDestLatitude = "GPSDestLatitude";
inline constexpr std::string_view GPSDestLongitudeRef = "GPSDestLongitudeRef";
inline constexpr std::string_view GPSDestLongitude = "GPSDestLongitude";
inline constexpr std::string_view GPSDestBearingRef = "GPSDestBearingRef";
inline constexpr std::string_view GPSDestBearing = "GPSDestBearing";
inline constexpr std::string_view GPSDestDistanceRef = "GPSDestDistanceRef";
inline constexpr std::string_view GPSDestDistance = "GPSDestDistance";
inline constexpr std::string_view GPSProcessingMethod = "GPSProcessingMethod";
inline constexpr std::string_view GPSAreaInformation = "GPSAreaInformation";
inline constexpr std::string_view GPSDateStamp = "GPSDateStamp";  // "yyyy:MM:dd"
inline constexpr std::string_view GPSDifferental = "GPSDifferential";
inline constexpr std::string_view GPSHPositioningError = "GPSHPositioningError";

// {IPTC}: repeatable datasets are lists of texts; dates "yyyyMMdd", times "HHmmss+hhmm".
inline constexpr std::string_view IPTCObjectTypeReference = "ObjectType";
// Like most IPTC keys here, the text is the short dataset name rather than the constant's longer
// name; "ObjectAttribute" is an example.
inline constexpr std::string_view IPTCObjectAttributeReference = "ObjectAttribute";
inline constexpr std::string_view IPTCObjectName = "ObjectName";
inline constexpr std::string_view IPTCEditStatus = "EditStatus";
inline constexpr std::string_view IPTCEditorialUpdate = "EditorialUpdate";
inline constexpr std::string_view IPTCUrgency = "Urgency";
inline constexpr std::string_view IPTCSubjectReference = "Subject";
inline constexpr std::string_view IPTCCategory = "Category";
// The text is "SuppCategory"; a repeatable dataset, so the value is a list of texts.
inline constexpr std::string_view IPTCSupplementalCategory = "SuppCategory";
inline constexpr std::string_view IPTCFixtureIdentifier = "FixtureId";
// Keywords is repeatable, so even a single keyword is stored as a list of texts.
inline constexpr std::string_view IPTCKeywords = "Keywords";
inline constexpr std::string_view IPTCContentLocationCode = "LocationCode";
inline constexpr std::string_view IPTCContentLocationName = "LocationName";
inline constexpr std::string_view IPTCReleaseDate = "ReleaseDate";
// Example: 14:30:00 two hours east of UTC is "143000+0200".
inline constexpr std::string_view IPTCReleaseTime = "ReleaseTime";
inline constexpr std::string_view IPTCExpirationDate = "ExpirationDate";
inline constexpr std::string_view IPTCExpirationTime = "ExpirationTime";
inline constexpr std::string_view IPTCSpecialInstructions = "SpecialInstructions";
inline constexpr std::string_view IPTCActionAdvised = "ActionAdvised";
inline constexpr std::string_view IPTCReferenceService = "ReferenceService";
inline constexpr std::string_view IPTCReferenceDate = "ReferenceDate";
inline constexpr std::string_view IPTCReferenceNumber = "ReferenceNumber";
inline constexpr std::string_view IPTCDateCreated = "DateCreated";
inline constexpr std::string_view IPTCTimeCreated = "TimeCreated";
// The texts "DigitizationDate" and "DigitizationTime" differ from the constants' names.
inline constexpr std::string_view IPTCDigitalCreationDate = "DigitizationDate";
inline constexpr std::string_view IPTCDigitalCreationTime = "DigitizationTime";
inline constexpr std::string_view IPTCOriginatingProgram = "Program";
inline constexpr std::string_view IPTCProgramVersion = "ProgramVersion";
inline constexpr std::string_view IPTCObjectCycle = "ObjectCycle";
inline constexpr std::string_view IPTCByline = "Byline";
inline constexpr std::string_view IPTCBylineTitle = "BylineTitle";
inline constexpr std::string_view IPTCCity = "City";
inline constexpr std::string_view IPTCSubLocation = "SubLocation";
inline constexpr std::string_view IPTCProvinceState = "ProvinceState";
// The text is "CountryCode"; the following name key's text is "CountryName".
inline constexpr std::string_view IPTCCountryPrimaryLocationCode = "CountryCode";
inline constexpr std::string_view IPTCCountryPrimaryLocationName = "CountryName";
inline constexpr std::string_view IPTCOriginalTransmissionReference = "TransmissionReference";
inline constexpr std::string_view IPTCHeadline = "Headline";
inline constexpr std::string_view IPTCCredit = "Credit";
inline constexpr std::string_view IPTCSource = "Source";
inline constexpr std::string_view IPTCCopyrightNotice = "Copyright";
inline constexpr std::string_view IPTCContact = "Contact";
// The text is "Caption", short for the dataset the constant names.
inline constexpr std::string_view IPTCCaptionAbstract = "Caption";
inline constexpr std::string_view IPTCWriterEditor = "Writer";
inline constexpr std::string_view IPTCImageType = "ImageType";
inline constexpr std::string_view IPTCImageOrientation = "ImageOrientation";
// The text is "Language".
inline constexpr std::string_view IPTCLanguageIdentifier = "Language";
// From XMP (IPTC Core and XMP basic).
inline constexpr std::string_view IPTCStarRating = "StarRating";
// XMP-sourced values sit in {IPTC} beside the IIM datasets, so their texts must not repeat any key
// above.
inline constexpr std::string_view IPTCRightsUsageTerms = "RightsUsageTerms";
inline constexpr std::string_view IPTCScene = "Scene";
// The creator's contact details (IPTC Core). XMP contact details are not read, so no record has them.
inline constexpr std::string_view IPTCCreatorContactInfo = "CreatorContactInfo";
// These "Ci" texts follow IPTC Core's contact field names, while the constants spell the fields
// out.
inline constexpr std::string_view IPTCContactInfoCity = "CiAdrCity";
inline constexpr std::string_view IPTCContactInfoCountry = "CiAdrCtry";
inline constexpr std::string_view IPTCContactInfoAddress = "CiAdrExtadr";
inline constexpr std::string_view IPTCContactInfoPostalCode = "CiAdrPcode";
inline constexpr std::string_view IPTCContactInfoStateProvince = "CiAdrRegion";
inline constexpr std::string_view IPTCContactInfoEmails = "CiEmailWork";
inline constexpr std::string_view IPTCContactInfoPhones = "CiTelWork";
inline constexpr std::string_view IPTCContactInfoWebURLs = "CiUrlWork";

// {TIFF}
inline constexpr std::string_view TIFFMake = "Make";
inline constexpr std::string_view TIFFModel = "Model";
inline constexpr std::string_view TIFFCopyright = "Copyright";

}  // namespace pellora::platform::imageProperty
