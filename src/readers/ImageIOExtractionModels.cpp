/*
 * Builds the tables that tell ImageIOHelper which image properties to pick up. Each entry pairs a
 * key from platform::imageProperty with the key it is filed under and the Transformation named for
 * its value. The five models group the entries by the prefix of their property constant: image,
 * GPS, IPTC, TIFF and EXIF. Each call returns a new model, so a caller may change its copy. The
 * filed keys are chosen per entry rather than derived from the property name. Change one only
 * together with whatever looks it up.
 */
#include "readers/ImageIOExtractionModels.h"

#include "platform/media/ImagePropertyKeys.h"

namespace pellora::imageio {

namespace ip = platform::imageProperty;
using T = ImageIOHelper::Transformation;

// Top-level image properties. Six entries are marked T::integer: both pixel sizes, both
// resolutions, the bit depth and the alpha flag, which is filed as a number too. Only the colour
// profile name is T::string. Every key carries the image_ prefix; for example, PixelWidth is filed
// as image_pixel_width.
ImageIOHelper::ExtractionModel imageModel() {
  return {
      {ip::PixelHeight, "image_pixel_height", T::integer},
      {ip::PixelWidth, "image_pixel_width", T::integer},
      {ip::DPIWidth, "image_dpi_width", T::integer},
      {ip::DPIHeight, "image_dpi_height", T::integer},
      {ip::Depth, "image_depth", T::integer},
      {ip::HasAlpha, "image_has_alpha", T::integer},
      {ip::ProfileName, "image_profile_name", T::string},
  };
}

// Every one of the 32 GPS entries is T::string, including the coordinates, altitude, time stamp
// and date stamp, so nothing here becomes a number or a date. Each reference letter is a separate
// entry beside its value, such as gps_latitude_ref next to gps_latitude, and a reader needs both
// to place a coordinate. GPSDest properties are filed as gps_destination_ keys, except the
// distance pair, which becomes gps_distance_ref and gps_distance. GPSImgDirection becomes
// gps_image_direction.
ImageIOHelper::ExtractionModel gpsModel() {
  return {
      {ip::GPSVersion, "gps_version", T::string},
      {ip::GPSLatitudeRef, "gps_latitude_ref", T::string},
      {ip::GPSLatitude, "gps_latitude", T::string},
      {ip::GPSLongitudeRef, "gps_longitude_ref", T::string},
      {ip::GPSLongitude, "gps_longitude", T::string},
      {ip::GPSAltitudeRef, "gps_altitude_ref", T::string},
      {ip::GPSAltitude, "gps_altitude", T::string},
      {ip::GPSTimeStamp, "gps_time_stamp", T::string},
      {ip::GPSSatellites, "gps_satellites", T::string},
      {ip::GPSStatus, "gps_status", T::string},
      {ip::GPSMeasureMode, "gps_measure_mode", T::string},
      {ip::GPSDOP, "gps_dop", T::string},
      {ip::GPSSpeedRef, "gps_speed_ref", T::string},
      {ip::GPSSpeed, "gps_speed", T::string},
      {ip::GPSTrackRef, "gps_track_ref", T::string},
      {ip::GPSTrack, "gps_track", T::string},
      {ip::GPSImgDirectionRef, "gps_image_direction_ref", T::string},
      {ip::GPSImgDirection, "gps_image_direction", T::string},
      {ip::GPSMapDatum, "gps_map_datum", T::string},
      {ip::GPSDestLatitudeRef, "gps_destination_latitude_ref", T::string},
      {ip::GPSDestLatitude, "gps_destination_latitude", T::string},
      {ip::GPSDestLongitudeRef, "gps_destination_longitude_ref", T::string},
      {ip::GPSDestLongitude, "gps_destination_longitude", T::string},
      {ip::GPSDestBearingRef, "gps_destination_bearing_ref", T::string},
      {ip::GPSDestBearing, "gps_destination_bearing", T::string},
      {ip::GPSDestDistanceRef, "gps_distance_ref", T::string},
      {ip::GPSDestDistance, "gps_distance", T::string},
      {ip::GPSProcessingMethod, "gps_processing_method", T::string},
      {ip::GPSAreaInformation, "gps_area_information", T::string},
      {ip::GPSDateStamp, "gps_date_stamp", T::string},
      {ip::GPSDifferental, "gps_differential", T::string},
      {ip::GPSHPositioningError, "gps_positioning_error", T::string},
  };
}

// Every IPTC entry is T::string, including the release, expiration, reference and creation dates
// and times, which stay text here, unlike the two EXIF dates. Most keys are iptc_ followed by the
// property name in snake case. The exceptions must be looked up as written: IPTCByline is filed as
// iptc_creator, IPTCBylineTitle as iptc_creator_job_title, IPTCObjectAttributeReference as
// iptc_attribute_reference, and IPTCCountryPrimaryLocationName as iptc_primary_location_name.
ImageIOHelper::ExtractionModel iptcModel() {
  return {
      {ip::IPTCObjectTypeReference, "iptc_object_type_reference", T::string},
      {ip::IPTCObjectAttributeReference, "iptc_attribute_reference", T::string},
      {ip::IPTCObjectName, "iptc_object_name", T::string},
      {ip::IPTCEditStatus, "iptc_edit_status", T::string},
      {ip::IPTCEditorialUpdate, "iptc_editorial_update", T::string},
      {ip::IPTCUrgency, "iptc_urgency", T::string},
      {ip::IPTCSubjectReference, "iptc_subject_reference", T::string},
      {ip::IPTCCategory, "iptc_category", T::string},
      {ip::IPTCSupplementalCategory, "iptc_supplemental_category", T::string},
      {ip::IPTCFixtureIdentifier, "iptc_fixture_identifier", T::string},
      {ip::IPTCKeywords, "iptc_keywords", T::string},
      {ip::IPTCContentLocationCode, "iptc_content_location_code", T::string},
      {ip::IPTCContentLocationName, "iptc_content_location_name", T::string},
      {ip::IPTCReleaseDate, "iptc_release_date", T::string},
      {ip::IPTCReleaseTime, "iptc_release_time", T::string},
      {ip::IPTCExpirationDate, "iptc_expiration_date", T::string},
      {ip::IPTCExpirationTime, "iptc_expiration_time", T::string},
      {ip::IPTCSpecialInstructions, "iptc_special_instructions", T::string},
      {ip::IPTCActionAdvised, "iptc_action_advised", T::string},
      {ip::IPTCReferenceService, "iptc_reference_service", T::string},
      {ip::IPTCReferenceDate, "iptc_reference_date", T::string},
      {ip::IPTCReferenceNumber, "iptc_reference_number", T::string},
      {ip::IPTCDateCreated, "iptc_date_created", T::string},
      {ip::IPTCTimeCreated, "iptc_time_created", T::string},
      {ip::IPTCDigitalCreationDate, "iptc_digital_creation_date", T::string},
      {ip::IPTCDigitalCreationTime, "iptc_digital_creation_time", T::string},
      {ip::IPTCOriginatingProgram, "iptc_originating_program", T::string},
      {ip::IPTCProgramVersion, "iptc_program_version", T::string},
      {ip::IPTCObjectCycle, "iptc_object_cycle", T::string},
      {ip::IPTCByline, "iptc_creator", T::string},
      {ip::IPTCBylineTitle, "iptc_creator_job_title", T::string},
      {ip::IPTCCity, "iptc_city", T::string},
      {ip::IPTCSubLocation, "iptc_sub_location", T::string},
      {ip::IPTCProvinceState, "iptc_province_state", T::string},
      {ip::IPTCCountryPrimaryLocationCode, "iptc_country_primary_location_code", T::string},
      {ip::IPTCCountryPrimaryLocationName, "iptc_primary_location_name", T::string},
      {ip::IPTCOriginalTransmissionReference, "iptc_original_transmission_reference", T::string},
      {ip::IPTCHeadline, "iptc_headline", T::string},
      {ip::IPTCCredit, "iptc_credit", T::string},
      {ip::IPTCSource, "iptc_source", T::string},
      {ip::IPTCCopyrightNotice, "iptc_copyright_notice", T::string},
      {ip::IPTCContact, "iptc_contact", T::string},
      {ip::IPTCCaptionAbstract, "iptc_caption_abstract", T::string},
      {ip::IPTCWriterEditor, "iptc_writer_editor", T::string},
      {ip::IPTCImageType, "iptc_image_type", T::string},
      {ip::IPTCImageOrientation, "iptc_image_orientation", T::string},
      {ip::IPTCLanguageIdentifier, "iptc_language_identifier", T::string},
      {ip::IPTCStarRating, "iptc_star_rating", T::string},
      {ip::IPTCCreatorContactInfo, "iptc_creator_contact_info", T::string},
      {ip::IPTCRightsUsageTerms, "iptc_rights_usage_terms", T::string},
      {ip::IPTCScene, "iptc_scene", T::string},
      {ip::IPTCContactInfoCity, "iptc_contact_info_city", T::string},
      {ip::IPTCContactInfoCountry, "iptc_contact_info_country", T::string},
      {ip::IPTCContactInfoAddress, "iptc_contact_info_address", T::string},
      {ip::IPTCContactInfoPostalCode, "iptc_contact_info_postal_code", T::string},
      {ip::IPTCContactInfoStateProvince, "iptc_contact_info_state_province", T::string},
      {ip::IPTCContactInfoEmails, "iptc_contact_info_emails", T::string},
      {ip::IPTCContactInfoPhones, "iptc_contact_info_phones", T::string},
      {ip::IPTCContactInfoWebURLs, "iptc_contact_info_web_urls", T::string},
  };
}

// Only the camera make and model are collected from the TIFF properties, both as text.
ImageIOHelper::ExtractionModel tiffModel() {
  return {
      {ip::TIFFMake, "tiff_make", T::string},
      {ip::TIFFModel, "tiff_model", T::string},
  };
}

// Only the original and digitized timestamps are marked T::date. Everything else is T::string,
// including the sub-second texts that belong with those timestamps, which stay separate entries
// and are not merged here. The EXIF pixel dimensions are text, while image_pixel_width and
// image_pixel_height are integers, so a size can be filed in both forms. ExifShutterSpeedValue is
// filed as exif_shutter_speed, and ExifFocalLenIn35mmFilm as exif_focal_length_in_35mm_film.
ImageIOHelper::ExtractionModel exifModel() {
  return {
      {ip::ExifDateTimeOriginal, "exif_date_time_original", T::date},
      {ip::ExifDateTimeDigitized, "exif_date_time_digitized", T::date},
      {ip::ExifSubjectDistance, "exif_subject_distance", T::string},
      {ip::ExifMeteringMode, "exif_metering_mode", T::string},
      {ip::ExifLightSource, "exif_light_source", T::string},
      {ip::ExifFlash, "exif_flash", T::string},
      {ip::ExifFocalLength, "exif_focal_length", T::string},
      {ip::ExifMakerNote, "exif_maker_note", T::string},
      {ip::ExifUserComment, "exif_user_comment", T::string},
      {ip::ExifSubsecTime, "exif_subsec_time", T::string},
      {ip::ExifSubsecTimeOriginal, "exif_subsec_time_original", T::string},
      {ip::ExifSubsecTimeDigitized, "exif_subsec_time_digitized", T::string},
      {ip::ExifColorSpace, "exif_color_space", T::string},
      {ip::ExifPixelXDimension, "exif_pixel_x_dimension", T::string},
      {ip::ExifPixelYDimension, "exif_pixel_y_dimension", T::string},
      {ip::ExifSubjectLocation, "exif_subject_location", T::string},
      {ip::ExifSceneType, "exif_scene_type", T::string},
      {ip::ExifExposureMode, "exif_exposure_mode", T::string},
      {ip::ExifWhiteBalance, "exif_white_balance", T::string},
      {ip::ExifDigitalZoomRatio, "exif_digital_zoom_ratio", T::string},
      {ip::ExifFocalLenIn35mmFilm, "exif_focal_length_in_35mm_film", T::string},
      {ip::ExifSceneCaptureType, "exif_scene_capture_type", T::string},
      {ip::ExifContrast, "exif_contrast", T::string},
      {ip::ExifSaturation, "exif_saturation", T::string},
      {ip::ExifSharpness, "exif_sharpness", T::string},
      {ip::ExifDeviceSettingDescription, "exif_device_setting_description", T::string},
      {ip::ExifSubjectDistRange, "exif_subject_distance_range", T::string},
      {ip::ExifImageUniqueID, "exif_image_unique_id", T::string},
      {ip::ExifCameraOwnerName, "exif_camera_owner_type", T::string},
      {ip::ExifBodySerialNumber, "exif_body_serial_number", T::string},
      {ip::ExifLensSpecification, "exif_lens_specification", T::string},
      {ip::ExifLensMake, "exif_lens_make", T::string},
      {ip::ExifLensModel, "exif_lens_model", T::string},
      {ip::ExifLensSerialNumber, "exif_lens_serial_number", T::string},
      {ip::ExifGamma, "exif_gamma", T::string},
      {ip::ExifExposureTime, "exif_exposure_time", T::string},
      {ip::ExifFNumber, "exif_f_number", T::string},
      {ip::ExifExposureProgram, "exif_exposure_program", T::string},
      {ip::ExifShutterSpeedValue, "exif_shutter_speed", T::string},
      {ip::ExifApertureValue, "exif_aperature", T::string},
      {ip::ExifBrightnessValue, "exif_brightness", T::string},
      {ip::ExifISOSpeedRatings, "exif_iso_speed_ratings", T::string},
      {ip::ExifISOSpeed, "exif_iso_speed", T::string},
      {ip::ExifVersion, "exif_version", T::string},
  };
}

}  // namespace pellora::imageio
