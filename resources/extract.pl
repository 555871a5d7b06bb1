#!/usr/bin/env perl
# The extract script: a long-lived reader of ExifTool values for Pellora.
#
# Reads one absolute file path per line on standard input (a path that holds a line feed, or that does
# not begin with "/", comes as "base64:" and the path's bytes in Base64) and answers each with key lines
# ("{extracted-key}:" followed by a tag name, or a family-0 group, a colon and a tag name), each
# followed by the lines of its value, and ends every answer with the end marker sent as a key line
# with nothing after it. A file that cannot be read is answered with the end marker alone.
# Exits 0 at the end of its input; diagnostics go to standard error only.
#
# Environment:
#   EXIFTOOL_INCLUDE_TAGS        tag names to report, comma-separated ("Group:Tag" or "Tag")
#   EXIFTOOL_INCLUDE_RAW_TAGS    tag names to report as numbers (ExifTool's ValueConv); a trailing
#                                "#" is part of the reported key
#   EXIFTOOL_ENABLE_GEOLOCATION  "1": also report the "Geolocation*" tags of the list
#   EXIFTOOL_CHARSET, EXIFTOOL_CHARSET_FILENAME: ExifTool's Charset and CharsetFileName options
#
# The IPTC location fields ("City", "Province-State", "Sub-location", "Country") are IPTC's, else XMP's.
# Besides the listed tags every answer carries the IPTC copies of the location alone ("IPTCCity",
# "IPTCCountry", "IPTCState", "IPTCLocation"), its XMP copies ("XMPCity", "XMPCountry", "XMPState",
# "XMPLocation", "XMPGPSLatitude#", "XMPGPSLongitude#"), "XMPPresent" and the divergence flags
# ("CityDivergent", "CountryDivergent", "StateDivergent", "SublocationDivergent", "GPSDivergent"), each
# "1" or "0". The XMP copy of a location field is read as the Metadata Working Group's readers read
# it: from the first location shown (XMP-iptcExt:LocationShown, the entry a write changes), else
# from XMP-photoshop or Iptc4xmpCore; it diverges when either differs from the IPTC copy.
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;
use MIME::Base64 qw(decode_base64);

# ExifTool lives beside this script (not beside the file a symbolic link may point to).
BEGIN { unshift @INC, File::Spec->catdir(dirname(File::Spec->rel2abs($0)), 'exiftool', 'lib') }
use Image::ExifTool;

my $KEY_PREFIX = '{extracted-key}:';
my $END_MARKER = '-<-do-not_use_thisInMetaData-Finished-->';

# The four IPTC location fields go under their short names and are read from IPTC itself
# (ExifTool's ungrouped "City" would prefer the XMP copy, and its "Country" is XMP-only); a field
# that IPTC lacks is read from its XMP copy (@TEXT_COPIES), as the Metadata Working Group reads them:
# files that take no IPTC (HEIC, movies, audio) keep their location in XMP alone.
my %IPTC_NAME = (
    'City'           => 'IPTC:City',
    'Province-State' => 'IPTC:Province-State',
    'Sub-location'   => 'IPTC:Sub-location',
    'Country'        => 'IPTC:Country-PrimaryLocationName',
);

# IPTC field, its byte limit, its XMP copy, its field in a location shown, the keys of the IPTC and
# XMP copies and the divergence flag.
my @TEXT_COPIES = (
    [ 'IPTC:City',                        32, 'XMP:City',     'City',          'IPTCCity',     'XMPCity',     'CityDivergent' ],
    [ 'IPTC:Country-PrimaryLocationName', 64, 'XMP:Country',  'CountryName',   'IPTCCountry',  'XMPCountry',  'CountryDivergent' ],
    [ 'IPTC:Province-State',              32, 'XMP:State',    'ProvinceState', 'IPTCState',    'XMPState',    'StateDivergent' ],
    [ 'IPTC:Sub-location',                32, 'XMP:Location', 'Sublocation',   'IPTCLocation', 'XMPLocation', 'SublocationDivergent' ],
);
my $GPS_TOLERANCE = 1e-6;    # degrees

# A hemisphere reference counts only with one of its two letters: an empty or unknown one is absent.
my %REFERENCE = (gpslatituderef => qr/^[NS]$/i, gpslongituderef => qr/^[EW]$/i);

# One well-formed UTF-8 character (no surrogates, nothing above U+10FFFF, shortest forms only).
my $UTF8_CHARACTER = qr/(?:[\x00-\x7F]|[\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}
    |\xED[\x80-\x9F][\x80-\xBF]|\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}|\xF4[\x80-\x8F][\x80-\xBF]{2})/x;

my @OWN_TAGS = qw(XMP IPTC:City IPTC:Province-State IPTC:Sub-location IPTC:Country-PrimaryLocationName
    XMP:City XMP:Country XMP:State XMP:Location XMP-iptcExt:LocationShown XMP:GPSLatitude XMP:GPSLongitude
    GPS:GPSLatitude GPS:GPSLatitudeRef GPS:GPSLongitude GPS:GPSLongitudeRef QuickTime:GPSCoordinates);

sub tag_list {
    my ($name) = @_;
    return grep { length } map { s/^\s+|\s+$//gr } split /,/, ($ENV{$name} // '');
}

my $geolocation = ($ENV{EXIFTOOL_ENABLE_GEOLOCATION} // '') eq '1';
my @wanted;    # [reported key, ExifTool tag, numeric]
for my $tag (tag_list('EXIFTOOL_INCLUDE_TAGS')) {
    next if !$geolocation && $tag =~ /^(?:[^:]*:)?Geolocation/i;
    my $numeric = $tag =~ /#$/;
    (my $name = $tag) =~ s/#$//;
    push @wanted, [ $tag, $IPTC_NAME{$name} // $name, $numeric ];
}
for my $tag (tag_list('EXIFTOOL_INCLUDE_RAW_TAGS')) {
    (my $name = $tag) =~ s/#$//;
    push @wanted, [ $tag, $IPTC_NAME{$name} // $name, 1 ];
}

# ExifTool is asked for every tag by its plain name, with duplicates kept; the group of a request
# is resolved below among the found copies.
my %request = map { s/^.*://r => 1 } (map { $$_[1] } @wanted), @OWN_TAGS;
my @request = sort keys %request;

my $et = Image::ExifTool->new;
# (Structures beside their flattened tags: the location shown is read as a list of places.)
$et->Options(Duplicates => 1, Struct => 2);
$et->Options(Charset => $ENV{EXIFTOOL_CHARSET}) if $ENV{EXIFTOOL_CHARSET};
$et->Options(CharsetFileName => $ENV{EXIFTOOL_CHARSET_FILENAME}) if $ENV{EXIFTOOL_CHARSET_FILENAME};
$et->Options(Geolocation => 1) if $geolocation;

binmode STDIN;
binmode STDOUT;
$| = 1;
while (defined(my $path = <STDIN>)) {
    $path =~ s/\n\z//;
    # A path that holds a line feed (or does not begin with "/") comes in Base64.
    $path = decode_base64($1) if $path =~ /^base64:(.*)\z/s;
    my $answer = '';
    if (-f $path) {
        $answer = eval { answer_for($path) };
        if (!defined $answer) {
            print STDERR "extract.pl: $path: $@";
            $answer = '';
        }
    }
    print $answer, $KEY_PREFIX, $END_MARKER;
}
exit 0;

# The key and value lines for one file; empty when ExifTool cannot read it.
sub answer_for {
    my ($path) = @_;
    $et->ExtractInfo($path, [@request]) or return '';
    my $found = index_found();
    if ($geolocation) {
        # ExifTool geolocates before it works out a position from a 3GPP location (and then goes by
        # the file's place names, if any): a file whose position is read from there is read again,
        # geolocated at that position, so that its proposals follow the position it shows.
        my @position = map { find_key($found, $_) } qw(GPSLatitude GPSLongitude);
        if (defined $position[0] && defined $position[1] && from_3gpp_location($position[0])) {
            my @degrees = map { number(clean($et->GetValue($_, 'ValueConv'))) } @position;
            if (defined $degrees[0] && defined $degrees[1]) {
                # (The tags named are not there yet when ExifTool geolocates: the position given counts.)
                $et->Options(Geolocation => join(',', '$GPSLatitude', '$GPSLongitude', @degrees));
                my $read = $et->ExtractInfo($path, [@request]);
                $et->Options(Geolocation => 1);
                $read or return '';
                $found = index_found();
            }
        }
    }

    my $value = sub {    # the text of "Tag" or "Group:Tag", undef when absent or not text
        my ($tag, $numeric) = @_;
        my $key = find_key($found, $tag) // return undef;
        if (my $reference = $REFERENCE{ lc($tag =~ s/^.*://r) }) {
            my $raw = clean($et->GetValue($key, 'ValueConv'));
            return undef unless defined $raw && trim($raw) =~ $reference;
        }
        return clean($et->GetValue($key, $numeric ? 'ValueConv' : 'PrintConv'));
    };

    my $out = '';
    my $pair = sub {
        my ($key, $text) = @_;
        $out .= "$KEY_PREFIX$key\n$text\n" if defined $text && length $text;
    };
    my $shown = first_location_shown($found);
    my ($xmp_present, @text_flags, %xmp_copy) = (defined find_key($found, 'XMP:XMP') || %$shown);
    my $copies = '';
    for (@TEXT_COPIES) {
        my ($iptc_tag, $limit, $xmp_tag, $shown_field, $iptc_key, $xmp_key, $flag) = @$_;
        my ($iptc, $legacy_xmp, $shown_xmp) = ($value->($iptc_tag), $value->($xmp_tag), clean($$shown{$shown_field}));
        my $xmp = trim($shown_xmp // '') ne '' ? $shown_xmp : $legacy_xmp;
        $xmp_copy{$iptc_tag} = $xmp;
        $copies .= "$KEY_PREFIX$iptc_key\n$iptc\n" if trim($iptc // '') ne '';
        $copies .= "$KEY_PREFIX$xmp_key\n$xmp\n" if defined $xmp && length $xmp;
        $xmp_present ||= defined $xmp;
        push @text_flags, [ $flag, texts_differ($iptc, $legacy_xmp, $limit) || texts_differ($iptc, $shown_xmp, $limit) ];
    }
    for (@wanted) {
        my ($key, $tag, $numeric) = @$_;
        my $text = $tag =~ /^GPS(Latitude|Longitude)Ref$/i ? reference_of($found, $1, $value) : $value->($tag, $numeric);
        $text = $xmp_copy{$tag} if exists $xmp_copy{$tag} && trim($text // '') eq '';
        $pair->($key, $text);
    }
    $out .= $copies;
    my @xmp_gps = map { number($value->("XMP:GPS$_", 1)) } qw(Latitude Longitude);
    my @legacy_gps = legacy_gps($value);
    $pair->('XMPGPSLatitude#', $xmp_gps[0]);
    $pair->('XMPGPSLongitude#', $xmp_gps[1]);
    $xmp_present ||= defined $xmp_gps[0] || defined $xmp_gps[1];

    $pair->('XMPPresent', $xmp_present ? '1' : '0');
    $pair->($$_[0], $$_[1] ? '1' : '0') for @text_flags;
    my $gps_divergent = grep {
        defined $legacy_gps[$_] && defined $xmp_gps[$_]
            && abs($legacy_gps[$_] - $xmp_gps[$_]) > $GPS_TOLERANCE
    } 0, 1;
    $pair->('GPSDivergent', $gps_divergent ? '1' : '0');
    return $out;
}

# Lower-cased tag name => the keys of its found copies, the preferred copy first: ExifTool gives the
# plain key to the copy of highest priority, then "Tag (n)" with n descending. (ExifTool's own
# request matching scans every found tag for every requested name; one pass here is far cheaper.)
# A movie's position taken from its 3GPP location comes after one that holds a value taken from
# QuickTime's own coordinates: the 3GPP copy keeps a 65536th of a degree and is read rounded to five
# decimals, so that 139.7454 written reads as 139.74541 there.
sub index_found {
    my %copies;
    for my $key (keys %{ $$et{VALUE} }) {
        my ($name, $n) = $key =~ /^([^ #]+)(?: \((\d+)\))?$/ or next;
        push @{ $copies{lc $name} }, [ $key, $n // 1e9 ];
    }
    my %found;
    while (my ($name, $list) = each %copies) {
        my @keys = map { $$_[0] } sort { $$b[1] <=> $$a[1] } @$list;
        if (@keys > 1 && from_3gpp_location($keys[0])) {
            my @exact = grep { !from_3gpp_location($_) && defined $et->GetValue($_, 'ValueConv') } @keys;
            my %exact = map { $_ => 1 } @exact;
            @keys = (@exact, grep { !$exact{$_} } @keys);
        }
        $found{$name} = \@keys;
    }
    return \%found;
}

# Whether the found tag is worked out from a 3GPP location (a composite tag that requires it).
sub from_3gpp_location {
    my ($key) = @_;
    my $require = $$et{TAG_INFO}{$key}{Require};
    return ref $require eq 'HASH' && grep { /LocationInformation$/ } values %$require;
}

# The fields of the file's first location shown (empty when it holds none).
sub first_location_shown {
    my ($found) = @_;
    my $key = find_key($found, 'XMP-iptcExt:LocationShown') // return {};
    my $list = $et->GetValue($key, 'ValueConv');
    my $first = ref $list eq 'ARRAY' ? $$list[0] : $list;
    return ref $first eq 'HASH' ? $first : {};
}

sub find_key {
    my ($found, $tag) = @_;
    my ($group, $name) = $tag =~ /^(?:(.*):)?(.+)$/;
    my $keys = $$found{lc $name} // return undef;
    return $$keys[0] unless defined $group;
    $group = lc $group;
    for my $key (@$keys) {
        return $key if $group eq lc $et->GetGroup($key, 0) || $group eq lc $et->GetGroup($key, 1);
    }
    return undef;
}

# The hemisphere reference of the position's latitude or longitude, from the copy its number is read
# from: EXIF's number goes with EXIF's reference, XMP's signed number with the hemisphere of its sign
# (as ExifTool works XMP's out), and a movie's coordinates, which carry no reference, with none.
# (ExifTool's own reference is worked out from the XMP copy whenever there is one, also beside an
# EXIF number of the other hemisphere.)
sub reference_of {
    my ($found, $axis, $value) = @_;
    $axis = ucfirst lc $axis;
    my $key = find_key($found, "GPS$axis") // return undef;
    my $require = $$et{TAG_INFO}{$key}{Require};
    my $from_exif = $et->GetGroup($key, 1) eq 'GPS'
        || (ref $require eq 'HASH' && grep { $_ eq "GPS:GPS${axis}Ref" } values %$require);
    return $value->("GPS:GPS${axis}Ref") if $from_exif;
    return undef unless $et->GetGroup($key, 0) eq 'XMP';
    my $degrees = number(clean($et->GetValue($key, 'ValueConv'))) // return undef;
    my ($positive, $negative) = $axis eq 'Latitude' ? qw(North South) : qw(East West);
    return $degrees < 0 ? $negative : $positive;
}

# The legacy (EXIF, else QuickTime) coordinates, signed.
sub legacy_gps {
    my ($value) = @_;
    my @gps;
    for my $axis ([ 'Latitude', 'S' ], [ 'Longitude', 'W' ]) {
        my ($name, $negative) = @$axis;
        my $degrees = number($value->("GPS:GPS$name", 1));
        my $ref = $value->("GPS:GPS${name}Ref", 1);
        push @gps, (defined $degrees && defined $ref)
            ? ($ref =~ /^$negative/i ? -abs($degrees) : abs($degrees)) : undef;
    }
    return @gps if defined $gps[0] || defined $gps[1];
    my $coordinates = $value->('QuickTime:GPSCoordinates', 1) // return ();
    return map { number($_) } (split ' ', $coordinates)[0, 1];
}

sub number {
    my ($text) = @_;
    return (defined $text && $text =~ /^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*$/) ? $1 + 0 : undef;
}

sub trim { return $_[0] =~ s/^\s+|\s+$//gr }

# Two copies differ when both are there and their trimmed texts differ, unless the IPTC copy begins
# the XMP copy and fills its byte limit, or would overrun it with the XMP copy's next character
# (IPTC keeps what fits, cut on a character's boundary).
sub texts_differ {
    my ($iptc, $xmp, $limit) = @_;
    return 0 unless defined $iptc && defined $xmp;
    my ($short, $long) = (trim($iptc), trim($xmp));
    return 0 if $short eq '' || $long eq '' || $short eq $long;
    return 1 unless substr($long, 0, length $short) eq $short;
    my ($next) = substr($long, length $short) =~ /^([\x00-\x7f]|[\xc0-\xff][\x80-\xbf]*|.)/s;
    return 0 if length($iptc) >= $limit || length($iptc) + length($next // '') > $limit;
    return 1;
}

# A value as answer lines, or undef for a value that is not text. File metadata is outside input:
# binary values are dropped (after a text's NUL padding is cut), a value that is not well-formed
# UTF-8 is read as Latin-1 (so the answer is always well-formed UTF-8), the end marker is taken
# out, and a line that would read as a key line gets a leading space (the parser trims it away).
sub clean {
    my ($value) = @_;
    return undef unless defined $value;
    if (ref $value eq 'ARRAY') {
        return undef if grep { ref } @$value;
        $value = join ', ', @$value;
    }
    return undef if ref $value;
    $value =~ s/\0+\z//;    # NUL padding ends many a text field (a WAV's exif time): not binary
    return undef if $value =~ /\0/;
    utf8::encode($value) if utf8::is_utf8($value);
    if (length($value =~ s/$UTF8_CHARACTER//gr)) {    # bytes left that are no UTF-8 character
        utf8::upgrade($value);
        utf8::encode($value);
    }
    my @lines = split /\r\n|[\n\x0B\x0C\r]|\xC2\x85|\xE2\x80[\xA8\xA9]/, $value, -1;
    for (@lines) {
        1 while s/\Q$END_MARKER\E//g;
        $_ = " $_" if index($_, $KEY_PREFIX) == 0;
    }
    return join "\n", @lines;
}
