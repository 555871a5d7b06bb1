/*
 * Each constant's text equals its identifier, and the group headings give the value kind
 * DesktopSearchItem stores under it: a text, a list of texts, a number or a date.
 * DesktopSearchItem.cpp writes these keys and callers read them back through
 * DesktopSearchItem::copyAttribute. Changing a constant's text therefore changes the key under
 * which every item stores and is asked for that attribute.
 */
#pragma once
// The names of the attributes of a desktop-search record (DesktopSearchItem.h), with the kind of
// value each one has when present.
#include <string_view>

namespace pellora::platform::desktopSearchAttribute {

// Texts.
inline constexpr std::string_view Copyright = "Copyright";
inline constexpr std::string_view Title = "Title";
inline constexpr std::string_view Comment = "Comment";
inline constexpr std::string_view Version = "Version";
inline constexpr std::string_view ColorSpace = "ColorSpace";
inline constexpr std::string_view AcquisitionMake = "AcquisitionMake";
inline constexpr std::string_view AcquisitionModel = "AcquisitionModel";
inline constexpr std::string_view ProfileName = "ProfileName";
inline constexpr std::string_view LensModel = "LensModel";
inline constexpr std::string_view Headline = "Headline";
inline constexpr std::string_view Album = "Album";
inline constexpr std::string_view Instructions = "Instructions";
inline constexpr std::string_view City = "City";
inline constexpr std::string_view StateOrProvince = "StateOrProvince";
inline constexpr std::string_view Country = "Country";
inline constexpr std::string_view NamedLocation = "NamedLocation";
// Listed with texts: DesktopSearchItem stores the GPS track number's written description, not the
// number.
inline constexpr std::string_view GPSTrack = "GPSTrack";
inline constexpr std::string_view EXIFGPSVersion = "EXIFGPSVersion";
// The same dotted form, from the Exif version's list.
inline constexpr std::string_view EXIFVersion = "EXIFVersion";
inline constexpr std::string_view ContentType = "ContentType";  // a type identifier, else the MIME type
inline constexpr std::string_view Timestamp = "Timestamp";      // the GPS time, "yyyy:MM:dd HH:mm:ss" UTC

// Lists of texts.
inline constexpr std::string_view Keywords = "Keywords";
// From IPTC bylines, or else a one-element list holding a container's artist tag.
inline constexpr std::string_view Authors = "Authors";
inline constexpr std::string_view Participants = "Participants";
inline constexpr std::string_view Editors = "Editors";
// Display names such as "H.264", else FFmpeg's own codec name. Each appears once, and cover-art
// streams are left out.
inline constexpr std::string_view Codecs = "Codecs";
// A one-element list holding the user.xdg.origin.url extended attribute.
inline constexpr std::string_view WhereFroms = "WhereFroms";
// Any of "Video", "Sound" and "Text", each at most once.
inline constexpr std::string_view MediaTypes = "MediaTypes";
inline constexpr std::string_view LayerNames = "LayerNames";

// Numbers.
inline constexpr std::string_view PixelHeight = "PixelHeight";
inline constexpr std::string_view PixelWidth = "PixelWidth";
// Width times height, from image metadata when both are exact integers, else from the first video
// stream with a size.
inline constexpr std::string_view PixelCount = "PixelCount";
inline constexpr std::string_view ImageDirection = "ImageDirection";
inline constexpr std::string_view Longitude = "Longitude";  // signed: west is negative
inline constexpr std::string_view Latitude = "Latitude";    // signed: south is negative
inline constexpr std::string_view Altitude = "Altitude";    // metres, below sea level negative
inline constexpr std::string_view Speed = "Speed";          // km/h
inline constexpr std::string_view ExposureProgram = "ExposureProgram";
inline constexpr std::string_view FNumber = "FNumber";
// Seconds as a double, from the container or, for an MP3 the container probe gives no length, from
// its first frame.
inline constexpr std::string_view DurationSeconds = "DurationSeconds";
inline constexpr std::string_view ISOSpeed = "ISOSpeed";
inline constexpr std::string_view FocalLength = "FocalLength";
inline constexpr std::string_view Aperture = "Aperture";  // APEX value
inline constexpr std::string_view BitsPerSample = "BitsPerSample";
inline constexpr std::string_view ExposureTimeSeconds = "ExposureTimeSeconds";
inline constexpr std::string_view ResolutionWidthDPI = "ResolutionWidthDPI";
inline constexpr std::string_view ResolutionHeightDPI = "ResolutionHeightDPI";
// FFmpeg's overall bit rate in bits per second. The video and audio rates come from the first
// stream of that kind that states one.
inline constexpr std::string_view TotalBitRate = "TotalBitRate";
inline constexpr std::string_view VideoBitRate = "VideoBitRate";
inline constexpr std::string_view AudioBitRate = "AudioBitRate";

// Dates.
inline constexpr std::string_view ContentModificationDate = "ContentModificationDate";
inline constexpr std::string_view ContentCreationDate = "ContentCreationDate";  // capture date, else birth time
inline constexpr std::string_view DateAdded = "DateAdded";
inline constexpr std::string_view DownloadedDate = "DownloadedDate";

}  // namespace pellora::platform::desktopSearchAttribute
