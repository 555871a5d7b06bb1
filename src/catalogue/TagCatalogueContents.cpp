// The catalogue's tables: the tag space of every info-pane row, the ordering lists, the source of
// every key, the tag list, and the English display name of every column identifier with the
// comment of its localized-strings lookup. Identifiers and texts are case-sensitive.
#include "catalogue/TagCatalogueContents.h"

namespace pellora::tagcatalogue {

// Lists, for each descriptive tag space, the keys of its info-pane rows, across five spaces:
// Basic, Size, EXIF, GPS and IPTC. Every key here also appears in sourceRows: the Basic and Size
// keys in its basicInformation row, and the EXIF, GPS and IPTC keys in its exifTool row. A
// trailing "#" makes a key of its own, so "GPSLatitude#" and "GPSLatitude" are two rows. The GPS
// space also holds the XMP coordinate copies beside the ExifTool ones.
const std::vector<TagSpaceRows>& tagSpaceRows() {
  using enum DescriptiveTagSpace;
  // The reference binds to a vector made on the heap at the first call and never deleted. A
  // function-local static is initialized only once, even when several threads make the first call
  // together. Because nothing destroys it, the reference stays usable until the program ends,
  // including from destructors of other statics. The `using enum` lets the spaces be written
  // without their enum name.
  static const auto& rows = *new std::vector<TagSpaceRows>{
      {Basic,
       {
           "name", "file_name", "file_name_without_any_extensions", "relative_path", "absolute_parent_path",
           "absolute_path", "creation_date", "modification_date", "parent", "tags", "full_path_name_length",
       }},
      {Size,
       {
           "human_readable_size", "size_in_bytes", "size_in_kb", "size_in_mb",
       }},
      {EXIF,
       {
           "DateTimeOriginal", "DateTimeDigitized", "ImageWidth", "ImageHeight", "ModifyDate", "Copyright",
           "ExposureTime", "FNumber", "ISOSpeed", "ExifVersion", "CreateDate", "OffsetTime",
           "OffsetTimeOriginal", "OffsetTimeDigitized", "ShutterSpeedValue", "ApertureValue", "SubSecTime",
           "SubSecTimeOriginal", "SubSecTimeDigitized", "ExifImageWidth", "ExifImageHeight", "SerialNumber",
           "LensMake", "LensModel", "LensSerialNumber", "ImageEditor", "Exposure",
       }},
      {GPS,
       {
           "GPSLatitude#", "GPSLatitude", "GPSLatitudeRef", "GPSLongitude#", "GPSLongitude", "GPSLongitudeRef",
           "GPSAltitude#", "GPSAltitude", "GPSAltitudeRef", "XMPGPSLatitude#", "XMPGPSLongitude#",
       }},
      {IPTC,
       {
           "Sub-location", "City", "Province-State", "Country", "XMPCity", "XMPCountry", "XMPState",
           "XMPLocation",
       }},
  };
  // Each call returns the same const vector, so the table stays as first built.
  return rows;
}

// "-" marks a separator.
const std::vector<std::vector<std::string_view>>& orderingLists() {
  // Six lists of keys in display order. The first splits the Basic keys into names, paths with
  // tags, and dates with the parent and name length. The second holds the size keys. The third
  // holds the spotlight keys, in groups of content dates, other dates, descriptive texts, camera
  // settings, image size and color, location and media. The fourth holds only the original and
  // digitized EXIF dates. The fifth sets each latitude and longitude beside its XMP copy and
  // reference. The sixth pairs City with XMPCity, Country with XMPCountry, Province-State with
  // XMPState and Sub-location with XMPLocation.
  static const auto& lists = *new std::vector<std::vector<std::string_view>>{
      {
          "name", "file_name", "file_name_without_any_extensions", "-", "relative_path", "absolute_parent_path",
          "absolute_path", "tags", "-", "creation_date", "modification_date", "parent", "full_path_name_length",
      },
      {
          "human_readable_size", "size_in_bytes", "size_in_kb", "size_in_mb",
      },
      {
          "contentcreationdate", "contentmodificationdate", "-", "dateadded", "downloadDate", "timestamp", "-",
          "title", "headline", "authors", "editors", "participants", "album", "description", "copyright",
          "editorialInstructions", "comment", "version", "contenttype", "keywords", "wherefroms", "-", "make",
          "model", "lensmodel", "focallength", "aperature", "fnumber", "exposuretimeseconds", "exposureprogram",
          "isospeed", "exifversion", "-", "pixelheight", "pixelwidth", "pixelcount", "resolutionwidthdpi",
          "resolutionheightdpi", "colorspace", "colorprofilename", "-", "namedlocation", "city",
          "stateorprovince", "country", "latitude", "longitude", "altitude", "speed", "gpstrack",
          "exifgpsversion", "imagedirection", "-", "duration", "human_readable_duration", "audiobitrate",
          "bitspersample", "totalbitrate", "videobitrate", "codecs", "mediatypes",
      },
      {
          "DateTimeOriginal", "DateTimeDigitized",
      },
      {
          "GPSLatitude#", "XMPGPSLatitude#", "GPSLatitudeRef", "-", "GPSLongitude#", "XMPGPSLongitude#",
          "GPSLongitudeRef", "-", "GPSAltitude#",
      },
      {
          "City", "XMPCity", "Country", "XMPCountry", "Province-State", "XMPState", "Sub-location",
          "XMPLocation",
      },
  };
  // No key appears in two lists; "city" in the third and "City" in the sixth are different keys,
  // because identifiers are case-sensitive.
  return lists;
}

// Assigns each key the source whose reader supplies it: basicInformation for file-system
// attributes, exifTool, or spotlight. Every sort order's key is listed: creation_date,
// modification_date and size under basicInformation; City, Country, Sub-location and
// Province-State under exifTool; and contentcreationdate under spotlight. NodeSortKey's unread()
// treats a key whose source is basicInformation as never waiting for a read. Case counts here too:
// "City" is an exifTool key and "city" is a spotlight one.
const std::vector<SourceRows>& sourceRows() {
  using enum MetadataSource;
  // There are four rows but only three sources, because spotlight has two rows. The content dates
  // and the date added are only in the second spotlight row, so a lookup that stopped at the first
  // spotlight row would not find them. The key "size" is listed only here, in no tag space,
  // ordering list or display group, although it is the size order's key.
  static const auto& rows = *new std::vector<SourceRows>{
      {basicInformation,
       {
           "size_in_bytes", "human_readable_size", "size_in_kb", "size_in_mb", "size", "name", "file_name",
           "file_name_without_any_extensions", "relative_path", "absolute_parent_path", "absolute_path",
           "creation_date", "modification_date", "parent", "tags", "full_path_name_length",
       }},
      {exifTool,
       {
           "GeolocationCity", "GeolocationCountry", "GeolocationRegion", "GeolocationSubregion",
           "GeolocationFeatureCode", "computedCity", "computedSublocation", "DateTimeOriginal",
           "DateTimeDigitized", "ImageWidth", "ImageHeight", "ModifyDate", "Copyright", "ExposureTime",
           "FNumber", "ISOSpeed", "ExifVersion", "CreateDate", "OffsetTime", "OffsetTimeOriginal",
           "OffsetTimeDigitized", "ShutterSpeedValue", "ApertureValue", "SubSecTime", "SubSecTimeOriginal",
           "SubSecTimeDigitized", "ExifImageWidth", "ExifImageHeight", "SerialNumber", "LensMake", "LensModel",
           "LensSerialNumber", "ImageEditor", "Exposure", "GPSLatitude#", "GPSLongitude#", "GPSAltitude#",
           "GPSLatitude", "GPSLatitudeRef", "GPSLongitude", "GPSLongitudeRef", "GPSAltitude", "GPSAltitudeRef",
           "City", "Province-State", "Sub-location", "Country", "IPTCCity", "IPTCCountry", "IPTCState",
           "IPTCLocation", "XMPCity", "XMPCountry", "XMPState", "XMPLocation", "XMPGPSLatitude#",
           "XMPGPSLongitude#", "GPSDataAvailable", "IPTCDataComplete",
       }},
      {spotlight,
       {
           "downloadDate", "timestamp", "title", "headline", "authors", "editors", "participants",
           "description", "album", "copyright", "editorialInstructions", "comment", "version", "contenttype",
           "keywords", "wherefroms", "make", "model", "lensmodel", "focallength", "aperature", "fnumber",
           "exposuretimeseconds", "exposureprogram", "isospeed", "exifversion", "pixelheight", "pixelwidth",
           "pixelcount", "resolutionwidthdpi", "resolutionheightdpi", "colorspace", "colorprofilename",
           "namedlocation", "city", "stateorprovince", "latitude", "longitude", "altitude", "speed", "gpstrack",
           "exifgpsversion", "imagedirection", "duration", "human_readable_duration", "audiobitrate",
           "bitspersample", "totalbitrate", "videobitrate", "codecs", "mediatypes",
       }},
      // The desktop-search reader stores the content dates and the date added.
      {spotlight, {"contentcreationdate", "contentmodificationdate", "dateadded"}},
  };
  return rows;
}

// The column identifiers of the tag list, eight in all. Six are basicInformation keys (name,
// absolute_path, creation_date, modification_date, tags and full_path_name_length), and the other
// two are the content dates from the second spotlight row. Each has an English name in the first
// display-name group, such as "Finder Tags" for tags.
const std::vector<std::string_view>& tagListColumnIDs() {
  // Built once on the first call, like the other tables, and kept until the program ends.
  static const auto& ids = *new std::vector<std::string_view>{
      "name", "absolute_path", "creation_date", "modification_date", "tags", "full_path_name_length",
      "contentcreationdate", "contentmodificationdate",
  };
  return ids;
}

// Pairs the comment of each group's localized-strings lookup with its identifiers and their
// English display names. The comments repeat: "column display name" heads two groups, and "(exif)"
// and "(gps)" head two each, so a comment does not identify one group. Display names repeat as
// well: "City" serves City, city and XMPCity, and "Latitude" serves latitude, gps_latitude,
// GPSLatitude# and XMPGPSLatitude#. A name therefore does not lead back to one identifier; only
// the identifier, matched with its case, picks an entry.
const std::vector<DisplayNameGroup>& displayNameGroups() {
  // The XMP copies carry the names of the fields they copy, so XMPState shows as "Province/State"
  // and XMPLocation as "Sub-Location", the same as Province-State and Sub-location in the first
  // group. The status columns GPSDataAvailable and IPTCDataComplete, both exifTool keys, show as
  // the short names "GPS" and "IPTC".
  static const auto& groups = *new std::vector<DisplayNameGroup>{
      // Location fields, file attributes, Spotlight values and image values
      {"column display name",
       {
           {"Province-State", "Province/State"}, {"City", "City"}, {"Sub-location", "Sub-Location"},
           {"Country", "Country"}, {"full_path_name_length", "Full Path Name Length"},
           {"name", "Name (with file extension)"}, {"absolute_path", "Full Path (including file name)"},
           {"absolute_parent_path", "Full Path (of parent folder)"}, {"creation_date", "Creation Date"},
           {"modification_date", "Modification Date"}, {"tags", "Finder Tags"},
           {"contentcreationdate", "Content Creation Date"},
           {"contentmodificationdate", "Content Modification Date"}, {"copyright", "Copyright"},
           {"human_readable_size", "Size (human readable)"}, {"size_in_bytes", "Size (in bytes)"},
           {"size_in_kb", "Size (in KB)"}, {"size_in_mb", "Size (in MB)"}, {"title", "Title"},
           {"comment", "Comment"}, {"version", "Version"}, {"colorspace", "Color Space"},
           {"make", "Device Make"}, {"model", "Device Model"}, {"layernames", "Layer Names"},
           {"colorprofilename", "Color Profile Name"}, {"lensmodel", "Lens Model"}, {"headline", "Headline"},
           {"album", "Album Title"}, {"description", "Description"}, {"editorialInstructions", "Instructions"},
           {"city", "City"}, {"stateorprovince", "State or Province"}, {"country", "Country"},
           {"speed", "Speed"}, {"namedlocation", "Named Location"}, {"imagedirection", "Image Direction"},
           {"gpstrack", "GPS Track"}, {"longitude", "Longitude"}, {"latitude", "Latitude"},
           {"exifgpsversion", "EXIF GPS Version"}, {"exifversion", "EXIF Version"},
           {"contenttype", "Content Type"}, {"dateadded", "Date Added"}, {"downloadDate", "Download Date"},
           {"bitspersample", "Bits per Sample"}, {"focallength", "Focal Length"}, {"isospeed", "ISO Speed"},
           {"resolutionwidthdpi", "Resolution Width DPI"}, {"resolutionheightdpi", "Resolution Height DPI"},
           {"totalbitrate", "Total Bit Rate"}, {"videobitrate", "Video Bit Rate"},
           {"audiobitrate", "Audio Bit Rate"}, {"fnumber", "F Number"}, {"exposureprogram", "Exposure Program"},
           {"timestamp", "Timestamp"}, {"keywords", "Keywords"}, {"authors", "Authors"},
           {"participants", "Participants"}, {"editors", "Editors"}, {"codecs", "Codecs"},
           {"wherefroms", "Where From"}, {"mediatypes", "Media Types"}, {"pixelheight", "Pixel Height"},
           {"pixelwidth", "Pixel Width"}, {"pixelcount", "Pixel Count"}, {"duration", "Duration (in seconds)"},
           {"aperature", "Aperature"}, {"exposuretimeseconds", "Exposure in Seconds"}, {"altitude", "Altitude"},
           {"file_name", "Name (without file extension)"},
           {"file_name_without_any_extensions", "Name (up to first period only)"}, {"parent", "Parent Folder"},
           {"relative_path", "Relative Path (from source folder)"},
           {"human_readable_duration", "Duration (human readable)"}, {"image_pixel_height", "Pixel Height"},
           {"image_pixel_width", "Pixel Width"}, {"image_dpi_width", "DPI Width"},
           {"image_dpi_height", "DPI Height"}, {"image_depth", "Depth"},
           {"image_profile_name", "ICC Color Profile Name"},
       }},
      // EXIF values
      {"column display name (exif)",
       {
           {"exif_date_time_original", "Time Date Original (Shooting Date)"},
           {"exif_date_time_digitized", "Time Date Digitized"}, {"exif_subject_distance", "Subject Distance"},
           {"exif_metering_mode", "Metering Mode"}, {"exif_light_source", "Light Source"},
           {"exif_flash", "Flash"}, {"exif_focal_length", "Focal Length"}, {"exif_maker_note", "Maker Note"},
           {"exif_user_comment", "User Comment"}, {"exif_subsec_time", "Subsecond Time"},
           {"exif_subsec_time_original", "Subsecond Time Original"},
           {"exif_subsec_time_digitized", "Subsecond Time Digitized"}, {"exif_color_space", "Color Space"},
           {"exif_pixel_x_dimension", "Pixel X Dimension"}, {"exif_pixel_y_dimension", "Pixel Y Dimension"},
           {"exif_subject_location", "Subject Location"}, {"exif_scene_type", "Scene Type"},
           {"exif_exposure_mode", "Exposure Mode"}, {"exif_white_balance", "White Balance"},
           {"exif_digital_zoom_ratio", "Digital Zoom Ratio"},
           {"exif_focal_length_in_35mm_film", "Focal Length in 35mm Equivalent"},
           {"exif_scene_capture_type", "Scene Capture Type"}, {"exif_contrast", "Contrast"},
           {"exif_saturation", "Saturation"}, {"exif_sharpness", "Sharpness"},
           {"exif_device_setting_description", "Device Setting Description"},
           {"exif_subject_distance_range", "Subject Distance Range"},
           {"exif_image_unique_id", "Image Unique ID"}, {"exif_camera_owner_type", "Camera Owner Type"},
           {"exif_body_serial_number", "Camera Body Serial Number"},
           {"exif_lens_specification", "Lens Specification"}, {"exif_lens_make", "Lens Make"},
           {"exif_lens_model", "Lens Model"}, {"exif_lens_serial_number", "Lens Serial Number"},
           {"exif_gamma", "Gamma"}, {"exif_exposure_time", "Exposure Time"}, {"exif_f_number", "F Number"},
           {"exif_exposure_program", "Exposure Program"}, {"exif_shutter_speed", "Shutter Speed"},
           {"exif_aperature", "Aperature"}, {"exif_brightness", "Brightness"},
           {"exif_iso_speed_ratings", "ISO Speed Rating"}, {"exif_iso_speed", "ISO Speed"},
           {"exif_version", "EXIF Version"}, {"exif_make", "Camera Make"}, {"exif_model", "Camera Model"},
       }},
      // GPS values
      {"column display name (gps)",
       {
           {"gps_version", "Version"}, {"gps_latitude_ref", "Latitude Reference"}, {"gps_latitude", "Latitude"},
           {"gps_longitude_ref", "Longitude Reference"}, {"gps_longitude", "Longitude"},
           {"gps_altitude_ref", "Altitude Reference"}, {"gps_altitude", "Altitude"},
           {"gps_time_stamp", "Time Stamp"}, {"gps_satellites", "Satellites"}, {"gps_status", "Status"},
           {"gps_measure_mode", "Measure Mode"}, {"gps_dop", "Dilution of precision value"},
           {"gps_speed_ref", "Speed Reference"}, {"gps_speed", "Speed"}, {"gps_track_ref", "Track Reference"},
           {"gps_track", "Track"}, {"gps_image_direction_ref", "Image Direction Reference"},
           {"gps_image_direction", "Image Direction"}, {"gps_map_datum", "Map Datum"},
           {"gps_destination_latitude_ref", "Destination Latitude Reference"},
           {"gps_destination_latitude", "Destination Latitude"},
           {"gps_destination_longitude_ref", "Destination Longitude Reference"},
           {"gps_destination_longitude", "Destination Longitude"},
           {"gps_destination_bearing_ref", "Destination Bearing Reference"},
           {"gps_destination_bearing", "Bearing"}, {"gps_distance_ref", "Distance Reference"},
           {"gps_distance", "Distance"}, {"gps_processing_method", "Processing Method"},
           {"gps_area_information", "Area Information"}, {"gps_date_stamp", "Date Stamp"},
           {"gps_differential", "Differential"}, {"gps_positioning_error", "Positioning Error"},
       }},
      // IPTC values
      {"column display name (iptc)",
       {
           {"iptc_object_type_reference", "Object Type Reference"},
           {"iptc_attribute_reference", "Intellectual Genre"}, {"iptc_object_name", "Object Name"},
           {"iptc_edit_status", "Edit Status"}, {"iptc_editorial_update", "Editorial Update"},
           {"iptc_urgency", "Urgency"}, {"iptc_subject_reference", "Subject Code"},
           {"iptc_category", "Category"}, {"iptc_supplemental_category", "Supplemental Category"},
           {"iptc_fixture_identifier", "Fixture Identifier"}, {"iptc_keywords", "Keywords"},
           {"iptc_content_location_code", "Content Location Code"},
           {"iptc_content_location_name", "Location Name"}, {"iptc_release_date", "Release Date"},
           {"iptc_release_time", "Release Time"}, {"iptc_expiration_date", "Expiration Date"},
           {"iptc_expiration_time", "Expiration Time"}, {"iptc_special_instructions", "Special Instructions"},
           {"iptc_action_advised", "Action Advised"}, {"iptc_reference_service", "Reference Service"},
           {"iptc_reference_date", "Reference Date"}, {"iptc_reference_number", "Reference Number"},
           {"iptc_date_created", "Date Created"}, {"iptc_time_created", "Time Created"},
           {"iptc_digital_creation_date", "Digital Creation Date"},
           {"iptc_digital_creation_time", "Digital Creation Time"},
           {"iptc_originating_program", "Originating Program"}, {"iptc_program_version", "Program Version"},
           {"iptc_object_cycle", "Object Cycle"}, {"iptc_creator", "Creator"},
           {"iptc_creator_job_title", "Creator Job Title"}, {"iptc_city", "City"},
           {"iptc_sub_location", "Sub Location"}, {"iptc_province_state", "Province / State"},
           {"iptc_country_primary_location_code", "Primary Location Code"},
           {"iptc_primary_location_name", "Location Name"}, {"iptc_original_transmission_reference", "Job Id"},
           {"iptc_headline", "Headline"}, {"iptc_credit", "Credit"}, {"iptc_source", "Source"},
           {"iptc_copyright_notice", "Copyright Notice"}, {"iptc_contact", "Contact"},
           {"iptc_caption_abstract", "Description/ Caption"},
           {"iptc_writer_editor", "Description/ Caption Writer"}, {"iptc_image_type", "Image Type"},
           {"iptc_image_orientation", "Image Orientation"}, {"iptc_language_identifier", "Language Identifier"},
           {"iptc_star_rating", "Star Rating"}, {"iptc_creator_contact_info", "Creation Contact Info"},
           {"iptc_rights_usage_terms", "Right Usage Terms"}, {"iptc_scene", "Scene"},
       }},
      // IPTC contact information
      {"column display name",
       {
           {"iptc_contact_info_city", "Contact Info City"},
           {"iptc_contact_info_country", "Contact Info Country"},
           {"iptc_contact_info_address", "Contact Info Address"},
           {"iptc_contact_info_postal_code", "Contact Info Postal Code"},
           {"iptc_contact_info_state_province", "Contact Info State / Province"},
           {"iptc_contact_info_emails", "Contact Info Emails"},
           {"iptc_contact_info_phones", "Contact Info Phones"},
           {"iptc_contact_info_web_urls", "Contact Info Web URLs"},
       }},
      // AVFoundation common metadata
      {"column display name (av)",
       {
           {"av_author", "Author"}, {"av_artist", "Artist"}, {"av_creator", "Creator"},
           {"av_publisher", "Publisher"}, {"av_contributor", "Contributor"}, {"av_title", "Title"},
           {"av_subject", "Subject"}, {"av_album", "Album"}, {"av_identifier", "Identifier"},
           {"av_description", "Description"}, {"av_lyrics", "Lyrics"}, {"av_type", "Type"},
           {"av_source", "Source"}, {"av_format", "Format"}, {"av_language", "Language"},
           {"av_relation", "Relation"}, {"av_location", "Location"}, {"av_copyrights", "Copyrights"},
           {"av_software", "Software"}, {"av_make", "Make"}, {"av_model", "Model"},
           {"av_creation_date", "Creation Date"}, {"av_modified_date", "Modified Date"},
       }},
      // ID3 frames
      {"column display name (id3)",
       {
           {"id3_title_description", "Title"}, {"id3_sub_title", "Subtitle"},
           {"id3_album_title", "Album Title"}, {"id3_lyricist", "Lyricist"},
           {"id3_original_lyricist", "Original Lyricist"}, {"id3_original_artist", "Original Artist"},
           {"id3_band", "Band"}, {"id3_lead_performer", "Lead Performer"}, {"id3_composer", "Composer"},
           {"id3_conductor", "Conductor"}, {"id3_publisher", "Publisher"},
           {"id3_original_album_title", "Original Album Title"},
           {"id3_original_file_name", "Original File Name"},
           {"id3_original_release_year", "Original Release Year"}, {"id3_comments", "Comments"},
           {"id3_commercial", "Commercial"}, {"id3_encryption", "Encryption"},
           {"id3_equalization", "Equalization"}, {"id3_equalization2", "Equalization 2"},
           {"id3_event_timing_codes", "Event Timing Codes"}, {"id3_group_identifier", "Group Identifier"},
           {"id3_involved_people_list", "Involved People List"}, {"id3_link", "Link"},
           {"id3_music_cd_indentifier", "Music CD Identifier"}, {"id3_ownership", "Ownership"},
           {"id3_private", "Private"}, {"id3_play_counter", "Play Counter"},
           {"id3_popularimeter", "Popularimeter"}, {"id3_position_synchronization", "Position Synchronization"},
           {"id3_relative_volume_adjustment", "Relative Volume Adjustment"},
           {"id3_relative_volume_adjustment2", "Relative Volume Adjustment 2"}, {"id3_reverb", "Reverb"},
           {"id3_signature", "Signature"}, {"id3_synchronized_lyric", "Synchronized Lyric"},
           {"id3_synchronized_tempo_codes", "Synchronized Tempo Codes"}, {"id3_bpm", "Beats per Minute"},
           {"id3_content_type", "Genre"}, {"id3_copyright", "Copyright"}, {"id3_date", "Date"},
           {"id3_encoding_time", "Encoding Time"}, {"id3_playlist_delay", "Playlist Delay"},
           {"id3_original_release_date", "Original Release Date"}, {"id3_recording_time", "Recording Time"},
           {"id3_release_time", "Release Time"}, {"id3_tagging_time", "Tagging Time"},
           {"id3_encoded_by", "Encoded By"}, {"id3_file_type", "File Type"}, {"id3_time", "Time"},
           {"id3_group_description", "Group Description"}, {"id3_initial_key", "Inital Key"},
           {"id3_language", "Language"}, {"id3_length", "Length"},
           {"id3_musician_credits_list", "Musician Credits List"}, {"id3_media_type", "Media Type"},
           {"id3_mood", "Mood"}, {"id3_file_owner", "File Owner"}, {"id3_modified_by", "Modified By"},
           {"id3_part_of_a_set", "Part of a Set"}, {"id3_track_number", "Track Number"},
           {"id3_produced_notice", "Produced Notice"}, {"id3_recording_dates", "Recording Dates"},
           {"id3_radio_station_name", "Radio Station Owner Name"},
           {"id3_radio_station_owner", "Radio Station Owner"}, {"id3_size", "Size"},
           {"id3_album_sort_order", "Album Sort Order"}, {"id3_performer_sort_order", "Performer Sort Order"},
           {"id3_title_sort_order", "Title Sort Order"},
           {"id3_international_standard_recording_code", "International Standard Recording Code"},
           {"id3_encoded_with", "Encoded With"}, {"id3_set_subtitle", "Set Subtitle"}, {"id3_year", "Year"},
           {"id3_user_text", "User Text"}, {"id3_unique_file_identifier", "Unique File Identifier"},
           {"id3_terms_of_use", "Terms of Use"}, {"id3_unsynchronized_lyric", "Unsynchronized Lyric"},
           {"id3_commercial_information", "Commercial Information"},
           {"id3_copyright_information", "Copyright Information"}, {"id3_payment", "Payment"},
           {"id3_official_audio_file_webpage", "Official Audio File Webpage"},
           {"id3_official_artist_webpage", "Official Artist Webpage"},
           {"id3_official_source_webpage", "Source Webpage"},
           {"id3_internet_radio_station_homepage", "Internet Radio Station Homepage"},
           {"id3_official_publisher_webpage", "Official Publisher Webpage"},
       }},
      // File hashes
      {"column display name (hashes)",
       {
           {"md5", "MD5 Hash"}, {"sha1", "SHA1 Hash"}, {"sha256", "SHA256 Hash"}, {"sha384", "SHA384 Hash"},
           {"sha512", "SHA512 Hash"},
       }},
      // Status columns
      {"column display name (exif)",
       {
           {"GPSDataAvailable", "GPS"}, {"IPTCDataComplete", "IPTC"},
       }},
      // ExifTool GPS values
      {"column display name (gps)",
       {
           {"GPSLatitude#", "Latitude"}, {"GPSLatitudeRef", "Latitude Ref."}, {"GPSLongitude#", "Longitude"},
           {"GPSLongitudeRef", "Longitude Ref."}, {"GPSAltitude#", "Altitude"},
       }},
      // XMP copies
      {"column display name (xmp)",
       {
           {"XMPCity", "City"}, {"XMPCountry", "Country"}, {"XMPState", "Province/State"},
           {"XMPLocation", "Sub-Location"}, {"XMPGPSLatitude#", "Latitude"}, {"XMPGPSLongitude#", "Longitude"},
       }},
  };
  return groups;
}

}  // namespace pellora::tagcatalogue
