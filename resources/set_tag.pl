#!/usr/bin/env perl
# The write script: writes location tags into one media file for Pellora.
#
#   set_tag.pl PATH '<none>' [TAG BASE64-VALUE]...
#
# PATH is the file; '<none>' is a fixed placeholder; each TAG is one of the names below and its
# value is the standard Base64 of the value's UTF-8 bytes. An empty value removes the tag.
#
# Exits 0 only when every value is in the file (read back after writing). Otherwise the first line
# of the output is the reason, without the path, any value or any ExifTool tag name: "File not
# found", "Permission denied", "File is read-only", "File is locked", "No space left on device", or
# ExifTool's reason in the user's words (what is wrong with the file, or its tags in words). Exit 1:
# the file could not be written; exit 2: the arguments are wrong.
#
# The file is written in place: it keeps its inode, hard links, extended attributes and birth
# time. The script holds an exclusive advisory lock (flock) on the file for the whole write, so a
# second writer of the file waits. The new content goes to a temporary file first (beside the file,
# or in the temporary folder when the folder is not writable), is synced and checked; only then is
# a marker written beside it, naming the file, the file grown to its new size (a disk without room
# for that fails the write with the file as it was) and the content copied over the original. A write
# killed at any moment is finished (marker present: the copy is done again) or undone (no marker:
# the temporary is dropped) by the next run in that folder, or by
#
#   set_tag.pl --recover FOLDER...
#
# Dates are left to the caller.
#
# Tags:
#   GPSLatitude#, GPSLongitude#    signed decimal degrees; EXIF GPS with its reference, the
#                                  QuickTime coordinates in movies and audio (an existing 3GPP
#                                  location and ffmpeg's own "location" key follow, with every
#                                  position key's copies under a language suffix), or XMP GPS in
#                                  files that keep GPS only there;
#                                  existing XMP copies follow
#   GPSLatitudeRef, GPSLongitudeRef  "North"/"South", "East"/"West"
#   XMP:GPSLatitude, XMP:GPSLongitude  the XMP copies, signed decimal degrees
#   City, Province-State, Sub-location, Country  IPTC (Country as Country-PrimaryLocationName),
#                                  with their XMP copies when the file has XMP (and the first
#                                  location shown when the file holds one); XMP alone in files that
#                                  take no IPTC
#   MWG:City, MWG:State, MWG:Location, MWG:Country  the copies the Metadata Working Group's
#                                  composite tags write (IPTC only where the file holds IPTC
#                                  already), of the location shown its first entry only
#
# A file of a type that takes no IPTC but holds an IPTC copy of a field asked for is not written
# (its old IPTC value would stay beside the new ones): the failure line names that copy.
#
# IPTC keeps at most 32 bytes of a location field (64 of Country): a longer value is cut there on a
# character's boundary, and its XMP copies keep it whole. Where IPTC is written, its digest (which
# tells readers that the XMP was written with it) is renewed as the MWG tags renew it.
use strict;
use warnings;
use Errno qw(EACCES EPERM EROFS ENOSPC EDQUOT ETXTBSY ENOENT EISDIR);
use Fcntl qw(:DEFAULT :seek :flock);
use Digest::SHA;
use File::Basename qw(basename dirname);
use File::Spec;
use IO::Handle;
use MIME::Base64 qw(decode_base64);

# ExifTool lives beside this script (not beside the file a symbolic link may point to).
BEGIN { unshift @INC, File::Spec->catdir(dirname(File::Spec->rel2abs($0)), 'exiftool', 'lib') }
use Image::ExifTool;

# Nothing may come before the failure line: Perl's own warnings are dropped.
$SIG{__WARN__} = sub { };
binmode STDOUT;
$| = 1;

# The IPTC location fields: tag, IPTC name, byte limit, XMP copy, the XMP copy in the location shown
# (which the Metadata Working Group's readers take first; a field of its first entry) and the
# Metadata Working Group's tag.
my %IPTC_FIELD = (
    'City'           => [ 'IPTC:City', 32, 'XMP-photoshop:City', 'XMP-iptcExt:LocationShownCity', 'MWG:City' ],
    'Province-State' => [ 'IPTC:Province-State', 32, 'XMP-photoshop:State', 'XMP-iptcExt:LocationShownProvinceState',
                          'MWG:State' ],
    'Sub-location'   => [ 'IPTC:Sub-location', 32, 'XMP-iptcCore:Location', 'XMP-iptcExt:LocationShownSublocation',
                          'MWG:Location' ],
    'Country'        => [ 'IPTC:Country-PrimaryLocationName', 64, 'XMP-photoshop:Country',
                          'XMP-iptcExt:LocationShownCountryName', 'MWG:Country' ],
);
my %IPTC_LIMIT = map { $$_[0] => $$_[1] } values %IPTC_FIELD;
# The Metadata Working Group's tags and the field each stands for. Each writes the copies ExifTool's
# MWG tags write: IPTC (only where the file holds IPTC already) and both XMP copies.
my %MWG_FIELD = map { $IPTC_FIELD{$_}[4] => $_ } keys %IPTC_FIELD;
my %GPS_AXIS = (    # numeric tag => [axis, limit, negative reference]
    'GPSLatitude#'  => [ 'Latitude',  90,  'S' ],
    'GPSLongitude#' => [ 'Longitude', 180, 'W' ],
);
my %GPS_REF = ('GPSLatitudeRef' => [ 'Latitude', 'N', 'S' ], 'GPSLongitudeRef' => [ 'Longitude', 'E', 'W' ]);
my %XMP_GPS = ('XMP:GPSLatitude' => [ 'Latitude', 90 ], 'XMP:GPSLongitude' => [ 'Longitude', 180 ]);
# The tags in the user's words, for the reasons the script gives.
my %SPOKEN = (
    'GPSLatitude#'    => 'the latitude',              'GPSLongitude#'    => 'the longitude',
    'XMP:GPSLatitude' => 'the latitude',              'XMP:GPSLongitude' => 'the longitude',
    'GPSLatitudeRef'  => "the latitude's hemisphere", 'GPSLongitudeRef'  => "the longitude's hemisphere",
    'City'            => 'the city',                  'Province-State'   => 'the province or state',
    'Sub-location'    => 'the sub-location',          'Country'          => 'the country',
);

# Files whose coordinates live in QuickTime's own GPSCoordinates (ExifTool's file types).
my %QUICKTIME_GPS = map { $_ => 1 } qw(MOV MP4 M4V M4A M4B M4P 3GP 3G2 MQV QT F4V F4A F4B F4P);
# Base types in which the pinned ExifTool writes IPTC (each one is tried by the tests).
my %IPTC_TYPE = map { $_ => 1 } qw(JPEG TIFF PSD PNG EXV MIE EPS PS JP2);
# Base types in which it writes GPS only as XMP (no EXIF GPS).
my %XMP_ONLY_GPS_TYPE = map { $_ => 1 } qw(XMP GIF PDF IND);

my $GPS_TOLERANCE = 5e-7;    # degrees lost to EXIF's rational storage

# The ffmpeg muxer's own ISO 6709 position key in a movie's metadata keys (written with
# "use_metadata_tags"), which ExifTool does not know: made known so that it follows the coordinates.
%Image::ExifTool::UserDefined = (
    'Image::ExifTool::QuickTime::Keys' => {
        'location' => {
            Name         => 'ISO6709Location',
            Groups       => { 2 => 'Location' },
            ValueConv    => 'Image::ExifTool::QuickTime::ConvertISO6709($val)',
            ValueConvInv => 'Image::ExifTool::QuickTime::ConvInvISO6709($val)',
        },
    },
);

# A movie's metadata keys that hold a position, as ExifTool's Keys table names them (ffmpeg's key
# made known above among them).
my %POSITION_KEY_NAME = map { $_ => 1 } qw(GPSCoordinates ISO6709Location);

# ExifTool's tag names in the user's words, for the reasons given (a reason never names a tag).
my %TAG_IN_WORDS = (
    (map { $_ => 'the coordinates' } qw(GPSCoordinates GPSPosition LocationInformation ISO6709Location)),
    GPSLatitude    => 'the latitude',              GPSLongitude    => 'the longitude',
    GPSLatitudeRef => "the latitude's hemisphere", GPSLongitudeRef => "the longitude's hemisphere",
    (map { $_ => 'the city' } qw(City LocationShownCity)),
    (map { $_ => 'the province or state' } qw(Province-State State LocationShownProvinceState)),
    (map { $_ => 'the sub-location' } qw(Sub-location Location LocationShownSublocation)),
    (map { $_ => 'the country' } qw(Country-PrimaryLocationName Country LocationShownCountryName)),
    LocationShown  => 'the location shown',
);

# ExifTool's reasons for refusing a file it finds faulty, in the user's words; the first pattern
# that matches gives the reason. ExifTool names the file's inner parts (IFD, atom, chunk, segment),
# which a user does not know: a reason that names one and matches no pattern says the file is damaged.
my @FILE_FAULT_IN_WORDS = (
    [ qr/\bCRC\b|checksum/i => 'The file is damaged: part of its content is corrupted' ],
    [ qr/\bto{1,2} large (?:for|to)\b/i => 'The metadata is too large for this file' ],
    [ qr/\bUndersized\b|ByteCounts|\bimage data\b|\bstrip|\btile/i
        => 'The file is damaged: its picture data is shorter than the file says' ],
    [ qr/\bIFD|\bEXIF\b|\bMakerNotes\b/ => 'The file is damaged: its camera information (EXIF) is broken or cut short' ],
    [ qr/\bgarbage\b|\bbytes at end of file\b|^Possible .* at end of file/i
        => 'The file is damaged: it holds data that does not belong to it' ],
    [ qr/\b(?:truncated|end of file|EOI marker not found)\b/i => 'The file is cut short: part of it is missing' ],
    [ qr/^File is empty$/i => 'The file is empty' ],
    [ qr/\bNot a valid (\w+)/i => sub { "The file is damaged, or is not really a $_[0] file" } ],
    [ qr/\bCan't (?:yet|currently)\b|\bnot yet (?:supported|tested)\b|\buntested\b|\btoo buggy\b/i
        => 'Writing files laid out like this one is not supported' ],
    [ qr/^Error (?:opening|reading)\b|^Seek error\b/i => 'The file could not be read' ],
    [ qr/\b(?:atom|chunk|segment|box|trailer|marker|header|offsets?|dictionary|format\ error|Corrupted)\b|
          ^Unknown\ file\ type$|^Internal\ error\b/xi => 'The file is damaged: part of it cannot be read' ],
);

exit main();

sub fail {
    my ($status, $line) = @_;
    print in_words($line), "\n";
    exit $status;
}

# A reason in the user's words: a fault ExifTool finds in the file as the table above says it,
# else with every ExifTool tag it names ("ItemList:GPSCoordinates", "XMP-exif:GPSLatitude",
# "GPSCoordinates") put in the user's words; a tag without words becomes "a value".
sub in_words {
    my ($line) = @_;
    # "[minor]" marks a fault that ExifTool could pass over; a write does not.
    (my $reason = $line) =~ s/^\[minor\]\s*//;
    for my $fault (@FILE_FAULT_IN_WORDS) {
        my ($pattern, $words) = @$fault;
        my @found = $reason =~ $pattern or next;
        return ref $words ? $words->(@found) : $words;
    }
    $line =~ s{\b[A-Za-z][\w-]*:([A-Za-z][\w-]*)}{$TAG_IN_WORDS{$1} // 'a value'}ge;
    # Ungrouped, only the names no sentence uses as a word (capitals inside, or a hyphen).
    $line =~ s{\b([A-Za-z][\w-]*)\b}{my $w = $1; ($w =~ /^.+[A-Z]|-/ && $TAG_IN_WORDS{$w}) || $w}ge;
    return $line;
}

# A number as ExifTool's writers read it: plain decimals, never an exponent ("0.000001", not "1e-06").
sub plain {
    my ($number) = @_;
    my $text = sprintf('%.12f', $number) =~ s/\.?0+$//r;
    return $text eq '-0' ? '0' : $text;
}

# The program's words for a system error.
sub reason_for {
    my ($errno) = @_;
    return 'File not found'          if $errno == ENOENT;
    return 'Permission denied'       if $errno == EACCES;
    return 'File is read-only'       if $errno == EROFS;
    return 'File is locked'          if $errno == EPERM;
    return 'File is in use'          if $errno == ETXTBSY;
    return 'No space left on device' if $errno == ENOSPC || $errno == EDQUOT;
    return 'Path is a directory'     if $errno == EISDIR;
    local $! = $errno;
    return "$!";
}

sub strict_base64 {
    my ($text) = @_;
    return undef unless length($text) % 4 == 0 && $text =~ m{^[A-Za-z0-9+/]*={0,2}$}
        && $text !~ m{=[^=]};
    my $bytes = decode_base64($text);
    return undef unless MIME::Base64::encode_base64($bytes, '') eq $text;
    return $bytes;
}

sub decimal {
    my ($text, $limit) = @_;
    return undef unless defined $text && $text =~ /^\s*[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?\s*$/;
    my $value = $text + 0;
    return undef unless $value == $value && abs($value) <= $limit;    # finite and in range
    return $value;
}

sub main {
    if (@ARGV && $ARGV[0] eq '--recover') {
        recover_folder($_) for @ARGV[1 .. $#ARGV], File::Spec->tmpdir;
        return 0;
    }
    fail(2, 'Invalid arguments') unless @ARGV >= 2 && $ARGV[1] eq '<none>' && @ARGV % 2 == 0;
    my ($path, undef, @pairs) = @ARGV;

    # The requested values, later pairs replacing earlier ones.
    my (%value, @order);
    while (my ($tag, $encoded) = splice @pairs, 0, 2) {
        fail(2, 'Unknown tag name')
            unless $IPTC_FIELD{$tag} || $MWG_FIELD{$tag} || $GPS_AXIS{$tag} || $GPS_REF{$tag} || $XMP_GPS{$tag};
        my $bytes = strict_base64($encoded) // fail(2, "Invalid Base64 value for $tag");
        my $probe = $bytes;
        fail(2, "Invalid text value for $tag") unless utf8::decode($probe);
        push @order, $tag unless exists $value{$tag};
        $value{$tag} = $bytes;
    }

    # Coordinates: a signed number, its hemisphere from the sign or from an explicit reference.
    my %coordinate;    # axis => signed degrees
    for my $tag (grep { $GPS_AXIS{$_} } @order) {
        my ($axis, $limit) = @{ $GPS_AXIS{$tag} };
        $coordinate{$axis} = decimal($value{$tag}, $limit) // fail(2, "Invalid value for $SPOKEN{$tag}");
    }
    my %reference;    # axis => 'N', 'S', 'E' or 'W'
    for my $tag (grep { $GPS_REF{$_} } @order) {
        my ($axis, $positive, $negative) = @{ $GPS_REF{$tag} };
        my $text = $value{$tag};
        my $letter = $text =~ /^(?:$positive|North|East)$/i ? $positive
                   : $text =~ /^(?:$negative|South|West)$/i ? $negative : fail(2, "Invalid value for $SPOKEN{$tag}");
        $letter = uc $letter;
        fail(2, "Invalid value for $SPOKEN{$tag}") if defined $coordinate{$axis} && $coordinate{$axis} < 0 && $letter eq $positive;
        $coordinate{$axis} = -abs($coordinate{$axis}) if defined $coordinate{$axis} && $letter eq $negative;
        $reference{$axis} = $letter;
    }
    my %xmp_gps;
    for my $tag (grep { $XMP_GPS{$_} } @order) {
        my ($axis, $limit) = @{ $XMP_GPS{$tag} };
        $xmp_gps{$axis} = decimal($value{$tag}, $limit) // fail(2, "Invalid value for $SPOKEN{$tag}");
    }

    # The file itself: it must be there, a regular file, and open for update.
    fail(1, 'File not found') unless -e $path;
    fail(1, 'Path is a directory') if -d _;
    fail(1, 'Not a regular file') unless -f _;
    fail(1, 'File is read-only') unless ((stat _)[2] & 0222);
    sysopen(my $original, $path, O_RDWR) or fail(1, reason_for($! + 0));
    binmode $original;
    # One writer of the file at a time: a second one waits here, then reads what the first wrote.
    flock($original, LOCK_EX) or fail(1, reason_for($! + 0));
    # A write of this folder that was killed earlier is finished or undone first.
    recover_folder($_, $path, $original) for dirname($path), File::Spec->tmpdir;

    # The file's type from its extension; the file itself is read first only where its content
    # decides (no known extension, or QuickTime, whose coordinates are kept in existing copies).
    my $extension = uc((Image::ExifTool::GetFileExtension($path) // ''));
    my @candidates = $extension ne '' ? Image::ExifTool::GetFileType($path) : ();
    my $known_type = @candidates == 1 && $candidates[0];    # (an AI file is PDF or PostScript inside)
    my ($et, $info, $file_type, $base_type) = (Image::ExifTool->new, {});
    if ($known_type && !$QUICKTIME_GPS{$extension}) {
        ($file_type, $base_type) = ($extension, $known_type);
    } else {
        $et->Options(Charset => 'UTF8');
        my @read = qw(FileType XMP-x:XMPToolkit XMP:all QuickTime:GPSCoordinates QuickTime:LocationInformation
            QuickTime:ISO6709Location);
        $info = $et->ImageInfo($path, @read);
        fail(1, $$info{Error}) if $$info{Error};
        ($file_type, $base_type) = ($$info{FileType} // '', $$et{FILE_TYPE} // '');
        # Position keys with a language suffix are read (and written) as the keys they copy.
        $info = $et->ImageInfo($path, @read) if $QUICKTIME_GPS{$file_type} && know_suffixed_position_keys($path);
    }
    # (A file whose content ExifTool does not know has no type to name.)
    fail(1, $file_type eq '' ? 'Writing this kind of file is not supported' : "Writing $file_type files is not supported")
        unless $file_type ne '' && Image::ExifTool::CanWrite($file_type);
    my $quicktime = $QUICKTIME_GPS{$file_type};
    my $takes_iptc = $IPTC_TYPE{$base_type} && !$quicktime;
    # Whether the file has XMP, and XMP coordinates: known when it was read, else left to ExifTool,
    # which then adds to existing XMP only.
    my ($has_xmp, %has_xmp_gps);
    if (%$info) {
        $has_xmp = grep { $et->GetGroup($_, 0) eq 'XMP' } keys %$info;
        %has_xmp_gps = map { my $axis = $_; $axis => scalar grep { /^GPS$axis\b/ } keys %$info } qw(Latitude Longitude);
    }

    # What to write, and what must be read back afterwards: [tag, value, comparison, conditional].
    my $writer = Image::ExifTool->new;
    $writer->Options(Charset => 'UTF8');
    my @expect;
    my $set = sub {
        my ($tag, $text, %options) = @_;
        my $numeric = delete $options{numeric};
        my $compare = delete $options{compare};
        my $conditional = delete $options{conditional};    # read back only where it was written
        my ($result, $error) = $writer->SetNewValue($tag, (defined $text && length $text) ? $text : undef,
            Replace => 1, ($numeric ? (Type => 'ValueConv') : ()), %options);
        fail(1, $error // "Cannot write $tag") unless $result;
        $compare //= $numeric && $text =~ /^[-+.\d]/ ? 'number' : $numeric ? 'raw' : 'text';
        push @expect, [ $tag, $text, $compare, $conditional ];
    };
    # An XMP copy that is kept in step: written where the file has XMP.
    my $xmp_copy = sub {
        my ($tag, $text, %options) = @_;
        if (defined $has_xmp) {
            $set->($tag, $text, %options) if $has_xmp;
        } else {
            $set->($tag, $text, %options, EditGroup => 1, conditional => 1);
        }
    };

    # The location fields asked for, and the copies of them the file holds already: IPTC ones where the
    # type takes no IPTC, and those of the location shown (which readers of the Metadata Working
    # Group's tags take first).
    my @fields = grep { $IPTC_FIELD{$_} } map { $MWG_FIELD{$_} // $_ } @order;
    my (%held, @shown);
    if (@fields) {
        my $reader = Image::ExifTool->new;
        $reader->Options(Charset => 'UTF8', Struct => 1);
        my $found = $reader->ImageInfo($path, (map { $$_[0] } values %IPTC_FIELD), 'XMP-iptcExt:LocationShown');
        $held{ $reader->GetGroup($_, 1) . ':' . Image::ExifTool::GetTagName($_) } = 1 for keys %$found;
        @shown = locations_shown($reader, $found);
    }
    if (!$takes_iptc) {
        # ExifTool writes no IPTC here: a write would leave the old IPTC value beside the new ones.
        for my $field (@fields) {
            fail(1, "The IPTC copy of $SPOKEN{$field} cannot be written in $file_type files") if $held{ $IPTC_FIELD{$field}[0] };
        }
    }

    my %follow_gps;
    my $xmp_only_gps = $XMP_ONLY_GPS_TYPE{$base_type};
    for my $axis (qw(Latitude Longitude)) {
        next unless defined $coordinate{$axis} || defined $reference{$axis};
        next if $quicktime;    # below, both axes at once
        if ($xmp_only_gps) {
            # GPS lives only in XMP here, with the hemisphere in the number's sign; the XMP copy
            # asked for too is that same value.
            fail(1, ucfirst($SPOKEN{"GPS${axis}Ref"}) . ' needs its coordinate in this file type')
                unless defined $coordinate{$axis};
            fail(2, 'Invalid value for ' . $SPOKEN{"XMP:GPS$axis"})
                if defined $xmp_gps{$axis} && abs($xmp_gps{$axis} - $coordinate{$axis}) > $GPS_TOLERANCE;
            $xmp_gps{$axis} = $coordinate{$axis};
            next;
        }
        if (defined $coordinate{$axis}) {
            my $negative = $coordinate{$axis} < 0 || ($reference{$axis} // '') =~ /^[SW]$/;
            $set->("GPS:GPS$axis", plain(abs($coordinate{$axis})), numeric => 1);
            $set->("GPS:GPS${axis}Ref", $negative ? ($axis eq 'Latitude' ? 'S' : 'W') : ($axis eq 'Latitude' ? 'N' : 'E'),
                numeric => 1);
            $follow_gps{$axis} = $coordinate{$axis};    # the XMP copy follows
        } else {
            $set->("GPS:GPS${axis}Ref", $reference{$axis}, numeric => 1);
        }
    }
    if ($quicktime && (defined $coordinate{Latitude} || defined $coordinate{Longitude})) {
        # QuickTime keeps both numbers (and an altitude) in one value: a missing one comes from the
        # file, and every copy the file has is written so that they stay in step.
        my @places = grep { /^LocationInformation\b/ } keys %$info;    # 3GPP locations
        my @old = split /[\s,]+/, ($et->GetValue('GPSCoordinates', 'ValueConv') // '');
        my @muxer_keys = grep { /^ISO6709Location\b/ } keys %$info;    # ffmpeg's own ISO 6709 key
        @old = split /[\s,]+/, ($et->GetValue($muxer_keys[0], 'ValueConv') // '') if !@old && @muxer_keys;
        @old = ($et->GetValue($places[0], 'ValueConv') // '') =~ /Lat=(\S+) Lon=(\S+)/ if !@old && @places;
        my $latitude  = $coordinate{Latitude}  // decimal($old[0], 90);
        my $longitude = $coordinate{Longitude} // decimal($old[1], 180);
        fail(1, 'Both coordinates are needed for this file type') unless defined $latitude && defined $longitude;
        my $altitude = decimal($old[2], 1e6);
        my $text = join ' ', map { plain($_) } $latitude, $longitude, defined $altitude ? $altitude : ();
        my @groups = map { $et->GetGroup($_, 1) } grep { /^GPSCoordinates\b/ } keys %$info;
        @groups = ('QuickTime') unless @groups;
        my %seen;
        $set->("$_:GPSCoordinates", $text, numeric => 1) for grep { !$seen{$_}++ } @groups;
        $follow_gps{$_} = $coordinate{$_} for grep { defined $coordinate{$_} } qw(Latitude Longitude);
        # ffmpeg's key takes the coordinates too, keeping an altitude of its own.
        for my $key (@muxer_keys) {
            my (undef, undef, $own_altitude) = split /[\s,]+/, ($et->GetValue($key, 'ValueConv') // '');
            $own_altitude = decimal($own_altitude, 1e6);
            my $place = join ' ', map { plain($_) } $latitude, $longitude, defined $own_altitude ? $own_altitude : ();
            $set->($et->GetGroup($key, 1) . ':ISO6709Location', $place, numeric => 1);
        }
        # A 3GPP location keeps its name, role, altitude, body and notes and takes the coordinates, in
        # its own precision (a 65536th of a degree).
        %seen = ();
        for my $key (grep { !$seen{ $et->GetGroup($_, 1) }++ } @places) {
            my $old = $et->GetValue($key, 'ValueConv') // '';
            next unless $old =~ / Lat=\S+ Lon=\S+/;
            my $new = $old =~ s/ Lat=\S+ Lon=\S+/sprintf(' Lat=%.7f Lon=%.7f', $latitude, $longitude)/er;
            $set->($et->GetGroup($key, 1) . ':LocationInformation', $new, numeric => 1, compare => 'place');
        }
    }
    for my $axis (qw(Latitude Longitude)) {
        if (defined $xmp_gps{$axis}) {
            $set->("XMP-exif:GPS$axis", plain($xmp_gps{$axis}), numeric => 1);
        } elsif (defined $follow_gps{$axis}) {
            # Existing XMP coordinates follow the new ones.
            if (%$info) {
                $set->("XMP-exif:GPS$axis", plain($follow_gps{$axis}), numeric => 1) if $has_xmp_gps{$axis};
            } else {
                $set->("XMP-exif:GPS$axis", plain($follow_gps{$axis}), numeric => 1, EditOnly => 1, conditional => 1);
            }
        }
    }

    # IPTC takes a value up to its byte limit: a longer one is cut there, as ExifTool does, but on a
    # character's boundary; the XMP copies keep it whole.
    my $iptc_written = 0;    # directly, which creates IPTC where there is none (MWG does not)
    my $mwg_written = 0;
    my %shown_change;        # field of the first location shown => its new value
    for my $tag (grep { $IPTC_FIELD{$_} || $MWG_FIELD{$_} } @order) {
        my $mwg = $MWG_FIELD{$tag};
        my ($iptc, $limit, $xmp, $shown) = @{ $IPTC_FIELD{ $mwg // $tag } };
        my $text = $value{$tag};
        if ($mwg) {
            # As ExifTool's MWG tags write them, but with the IPTC copy cut on a character's boundary
            # and only the first location shown changed.
            $set->($iptc, cut_to_limit($text, $limit), EditGroup => 1, conditional => 1) if $takes_iptc;
            $set->($xmp, $text);
            $shown_change{$shown} = $text;
            $mwg_written = 1;
            next;
        }
        if ($takes_iptc) {
            $set->($iptc, cut_to_limit($text, $limit));
            $iptc_written = 1;
        }
        # The XMP copy: kept in step where there is XMP, the only copy where IPTC cannot be, and the
        # whole value where IPTC is over its limit.
        if (!$takes_iptc || length($text) > $limit) {
            $set->($xmp, $text);
        } else {
            $xmp_copy->($xmp, $text);
        }
        $shown_change{$shown} = $text if @shown;    # never a part of it left behind
    }
    if (%shown_change && (@shown || grep { length } values %shown_change)) {
        # The location shown is a list of places: the fields are those of its first entry, and every
        # other entry stays as it is (its flattened tags would replace the whole list).
        my @list = @shown ? @shown : ({});
        my %first = %{ $list[0] };
        for my $tag (keys %shown_change) {
            my $field = $tag =~ s/^XMP-iptcExt:LocationShown//r;
            if (length $shown_change{$tag}) {
                $first{$field} = $shown_change{$tag};
            } else {
                delete $first{$field};
            }
            push @expect, [ $tag, $shown_change{$tag}, 'shown', 0 ];
        }
        $list[0] = \%first;
        my ($result, $error) = $writer->SetNewValue('XMP-iptcExt:LocationShown', (@list > 1 || %first) ? \@list : undef,
            Replace => 1, Type => 'ValueConv');
        fail(1, $error // 'Cannot write XMP-iptcExt:LocationShown') unless $result;
    }
    my $needs_utf8_iptc = grep { $$_[0] =~ /^IPTC:/ && $$_[1] =~ /[\x80-\xff]/ } @expect;
    if ($needs_utf8_iptc && $takes_iptc) {
        # IPTC is marked as UTF-8; text already there in another character set is written again
        # as UTF-8, or it would be read wrongly afterwards. A field this request sets, directly or
        # through an MWG tag, is never written back. Through MWG alone, all this happens only where
        # the file holds IPTC already: the marker would otherwise make an IPTC block of its own.
        my %setting = map { lc($$_[0] =~ s/^IPTC://r) => 1 } grep { $$_[0] =~ /^IPTC:/ } @expect;
        for my $existing (latin_iptc_text($path)) {
            my ($name, $values) = @$existing;
            next if $setting{lc $name};
            my ($result) = $writer->SetNewValue("IPTC:$name", $values, Replace => 1, Type => 'ValueConv');
            fail(1, 'The IPTC text already in the file cannot be kept') unless $result;
            $iptc_written = 1;
        }
        $writer->SetNewValue('IPTC:CodedCharacterSet', 'UTF8', Protected => 1, ($iptc_written ? () : (EditGroup => 1)));
    }
    if ($iptc_written || $mwg_written) {
        # The digest that tells readers the XMP was written with this IPTC: renewed as the MWG
        # tags renew it (where there was none, or where it was true), so that it stays true.
        $writer->SetNewValue('Photoshop:IPTCDigest', 'old', Protected => 1, DelValue => 1);
        $writer->SetNewValue('Photoshop:IPTCDigest', 'new', Protected => 1);
    }

    return 0 unless @expect;    # nothing asked: the file stays as it is

    # The new content, into a temporary file that only the owner can read and that this run keeps
    # locked until it is gone: a temporary that nobody holds locked was left by a killed write.
    my ($temporary, $handle) = temporary_file($path);
    my $result = $writer->WriteInfo($path, $handle);
    my $written = $result && $handle->flush && $handle->sync;
    my $errno = $! + 0;
    my $drop = sub { unlink $temporary; close $handle };
    if (!$result) {
        my $error = $writer->GetValue('Error') // 'Unknown error';
        # ExifTool's own failed write may have lost the system's reason by the time it returns.
        my $full = $errno == ENOSPC || $errno == EDQUOT
            || ($error eq 'Error writing output file' && disk_is_full($temporary));
        $drop->();
        fail(1, 'No space left on device') if $full;
        # With room on the disk, ExifTool gives the same words for a file it cannot copy because
        # the file is damaged (a PNG cut short after its image data): the fault it reads says so.
        fail(1, ($error eq 'Error writing output file' && file_fault($path)) || $error);
    }
    if ($result == 2) {    # nothing to change: the values are there already
        $drop->();
        return verify($path, \@expect) ? 0 : fail(1, 'The values could not be written');
    }
    if (!$written) {
        $drop->();
        fail(1, reason_for($errno));
    }
    if (my $missing = verify($temporary, \@expect, 1)) {
        $drop->();
        fail(1, ucfirst(in_words($missing)) . ' could not be written');
    }
    test_hold('temporary');

    # From the marker on, a killed write is finished rather than undone.
    my $marker = write_marker($temporary, $path, $original) // do {
        my $reason = reason_for($! + 0);
        unlink "$temporary.ready";
        $drop->();
        fail(1, $reason);
    };
    test_hold('marker');
    # The file takes its new size first: a disk without room for it fails here, with the file as it
    # was, and the write is undone.
    if (!grow_file($temporary, $original)) {
        my $reason = reason_for($! + 0);
        unlink $marker;
        $drop->();
        fail(1, $reason);
    }
    # When the copy fails the file is partly rewritten; the marker and the temporary stay, and the
    # next run in this folder finishes the copy.
    copy_over($temporary, $original) or fail(1, reason_for($! + 0));
    unlink $marker;
    unlink $temporary;
    close $handle;
    close $original or fail(1, reason_for($! + 0));
    return 0;
}

# Makes the file's position keys with a language suffix known to ExifTool as copies of the keys
# they extend: ffmpeg keeps a movie's metadata as keys ("-movflags use_metadata_tags") and writes
# a position it read with a language beside the plain one ("location-eng" beside "location").
# ExifTool knows no such key; made known, it is read, written and checked with the others. The
# number of keys made known.
sub know_suffixed_position_keys {
    my ($path) = @_;
    my $table = Image::ExifTool::GetTagTable('Image::ExifTool::QuickTime::Keys');
    my $reader = Image::ExifTool->new;
    my $found = $reader->ImageInfo($path, 'Keys:all');
    my %copies;
    for my $key (keys %$found) {
        my $id = $$reader{TAG_INFO}{$key}{KeysID} // next;    # the key as stored, without Apple's domain
        next if ref $$table{$id};                             # known already
        my ($base) = $id =~ /^(.+?)-[A-Za-z0-9]+(?:[-_][A-Za-z0-9]+)*\z/ or next;
        my $known = $$table{$base};
        next unless ref $known eq 'HASH' && $POSITION_KEY_NAME{ $$known{Name} // '' };
        $copies{$id} = { map { $_ => $$known{$_} } grep { exists $$known{$_} }
            qw(Name Groups ValueConv ValueConvInv PrintConv PrintConvInv) };
    }
    return %copies ? Image::ExifTool::AddUserDefinedTags('Image::ExifTool::QuickTime::Keys', %copies) : 0;
}

# The file's IPTC text that is not valid UTF-8, as [tag name, value or list of values] converted
# from Latin-1 (which ExifTool takes for IPTC without a character-set marker), when its IPTC is not
# marked as UTF-8 already. Text that is valid UTF-8 (common from other programs, which leave the
# marker out) keeps its bytes; in a repeated tag it stays as it is beside the converted values.
sub latin_iptc_text {
    my ($path) = @_;
    my $reader = Image::ExifTool->new;
    # Latin read as Latin: the stored bytes, unconverted.
    $reader->Options(Charset => 'Latin', CharsetIPTC => 'Latin', Duplicates => 1);
    my $info = $reader->ImageInfo($path, 'IPTC:all');
    return () if grep { /^CodedCharacterSet\b/ && ($reader->GetValue($_, 'PrintConv') // '') eq 'UTF8' } keys %$info;
    my %values;
    for my $key (sort keys %$info) {
        my $value = $reader->GetValue($key, 'ValueConv');
        my @list = ref $value eq 'ARRAY' ? @$value : ($value);
        next if grep { !defined || ref } @list;
        push @{ $values{ Image::ExifTool::GetTagName($key) } }, @list;
    }
    my @rewrite;
    for my $name (sort keys %values) {
        my @list = @{ $values{$name} };
        next unless grep { !is_utf8($_) } @list;
        my @converted = map { is_utf8($_) ? $_ : $reader->Decode($_, 'Latin', undef, 'UTF8') } @list;
        push @rewrite, [ $name, @converted == 1 ? $converted[0] : \@converted ];
    }
    return @rewrite;
}

# The file's locations shown (XMP-iptcExt:LocationShown), in order, each a hash of its fields as
# stored (an empty entry as an empty hash): from what a reader with the Struct option found, or
# read from the file.
sub locations_shown {
    my ($reader, $info) = @_;
    if (!ref $reader) {
        my $path = $reader;
        $reader = Image::ExifTool->new;
        $reader->Options(Charset => 'UTF8', Struct => 1);
        $info = $reader->ImageInfo($path, 'XMP-iptcExt:LocationShown');
    }
    my ($key) = sort grep { /^LocationShown\b/ } keys %$info;
    return () unless defined $key;
    my $list = $reader->GetValue($key, 'ValueConv');
    return map { ref eq 'HASH' ? {%$_} : {} } ref $list eq 'ARRAY' ? @$list : ($list);
}

# The longest start of the UTF-8 text that fits in `limit` bytes and ends on a character's boundary.
sub cut_to_limit {
    my ($bytes, $limit) = @_;
    return $bytes if length($bytes) <= $limit;
    my $end = $limit;
    --$end while $end > 0 && substr($bytes, $end, 1) =~ /[\x80-\xbf]/;    # inside a character
    return substr($bytes, 0, $end);
}

sub is_utf8 {
    my ($bytes) = @_;
    return utf8::decode($bytes);    # (on a copy)
}

# The start of the name of a temporary for `path`: ".NAME.pellora-" (NAME cut to leave room for
# the rest within a name's 255 bytes).
sub temporary_prefix {
    my ($path) = @_;
    return '.' . substr(basename($path), 0, 200) . '.pellora-';
}

# A new file beside `path`, or in the temporary folder when its folder is not writable, named
# ".NAME.pellora-PID-N": its path and a handle open for writing that holds it locked.
sub temporary_file {
    my ($path) = @_;
    for my $folder (dirname($path), File::Spec->tmpdir) {
        for my $attempt (0 .. 99) {
            my $candidate = File::Spec->catfile($folder, temporary_prefix($path) . "$$-$attempt");
            if (sysopen(my $handle, $candidate, O_WRONLY | O_CREAT | O_EXCL, 0600)) {
                binmode $handle;
                flock($handle, LOCK_EX) or fail(1, reason_for($! + 0));
                return ($candidate, $handle) if same_file($handle, $candidate);
                next;    # taken for a leftover and removed before it was locked
            }
            last unless $! == Errno::EEXIST;
        }
    }
    fail(1, 'Permission denied');
}

sub same_file {
    my ($handle, $path) = @_;
    my @open = stat $handle;
    my @named = stat $path;
    return @open && @named && $open[0] == $named[0] && $open[1] == $named[1];
}

sub sync_folder {
    my ($folder) = @_;
    my $handle;
    $handle->sync if sysopen($handle, $folder, O_RDONLY);
}

sub digest_of {
    my ($file) = @_;
    my $digest = eval { Digest::SHA->new(256)->addfile($file, 'b')->hexdigest };
    return $digest // '';
}

# Marks the temporary as complete and checked, in "TEMPORARY.ready": the file it belongs to (its
# path and inode), whether it lies beside it, and its own size and digest. The marker and the
# folder are synced before it counts. Its path, or undef with $! set.
sub write_marker {
    my ($temporary, $path, $original) = @_;
    my $marker = "$temporary.ready";
    my $beside = dirname($temporary) eq dirname($path) ? 'beside' : 'apart';
    my $text = join("\n", 'pellora-write 1', MIME::Base64::encode_base64(File::Spec->rel2abs($path), ''),
        (stat $original)[1], $beside, -s $temporary, digest_of($temporary), 'end') . "\n";
    sysopen(my $out, $marker, O_WRONLY | O_CREAT | O_EXCL, 0600) or return undef;
    (syswrite($out, $text) // -1) == length($text) && $out->sync && close($out) or return undef;
    sync_folder(dirname($marker));
    return $marker;
}

# The file a temporary belongs to and its inode, when the temporary's marker is whole and the
# temporary is what it describes; nothing otherwise.
sub marker_target {
    my ($temporary) = @_;
    open(my $in, '<', "$temporary.ready") or return;
    my $text = do { local $/; <$in> } // '';
    my ($format, $encoded, $inode, $beside, $size, $digest, $end) = split /\n/, $text;
    return unless ($format // '') eq 'pellora-write 1' && ($end // '') eq 'end';
    return unless (-s $temporary // -1) == $size && digest_of($temporary) eq $digest;
    my $path = decode_base64($encoded);
    # Beside its file, the file is the one of that name in the same folder (which may have moved).
    $path = File::Spec->catfile(dirname($temporary), basename($path)) if $beside eq 'beside';
    return ($path, $inode);
}

# Finishes or undoes the writes into `folder` that were killed. The running write of `own_path`
# (open and locked as `own_handle`) waits for a write of its own file that still runs; others are
# left to their writers.
sub recover_folder {
    my ($folder, $own_path, $own_handle) = @_;
    opendir(my $dir, $folder) or return;
    my @names = grep { /^\..*\.pellora-\d+-\d+(?:\.ready)?\z/s } readdir $dir;
    closedir $dir;
    my $own_prefix = defined $own_path ? temporary_prefix($own_path) : undef;
    for my $name (grep { !/\.ready\z/ } @names) {
        my $own = defined $own_prefix && index($name, $own_prefix) == 0;
        recover_write(File::Spec->catfile($folder, $name), $own, $own_handle);
    }
    # A marker whose temporary is gone belongs to a write that had finished its copy.
    for my $marker (map { File::Spec->catfile($folder, $_) } grep { /\.ready\z/ } @names) {
        unlink $marker unless -e ($marker =~ s/\.ready\z//r);
    }
}

# One temporary that its writer no longer holds: with a matching marker it is copied over its file
# again, then it and its marker are removed. It is left for later when its file cannot be opened
# or is being written.
sub recover_write {
    my ($temporary, $wait, $own_handle) = @_;
    sysopen(my $lock, $temporary, O_RDONLY) or return;
    flock($lock, LOCK_EX | ($wait ? 0 : LOCK_NB)) or return;    # its write still runs
    return unless same_file($lock, $temporary);                  # dealt with meanwhile
    if (my ($path, $inode) = marker_target($temporary)) {
        my $target;
        if ($own_handle && same_file($own_handle, $path)) {
            $target = $own_handle;
        } elsif (sysopen($target, $path, O_RDWR)) {
            binmode $target;
            flock($target, LOCK_EX | LOCK_NB) or return;    # its writer finishes it first
        } else {
            return unless $! == ENOENT;    # the file is gone: nothing to finish
            undef $target;
        }
        # A file that was replaced since (another inode) keeps its new content.
        if ($target && (stat $target)[1] == $inode) {
            grow_file($temporary, $target) && copy_over($temporary, $target) or return;
        }
    }
    unlink "$temporary.ready";
    unlink $temporary;
}

# Tests: stops at the named point (PELLORA_SET_TAG_TEST_HOLD_AT, "copy" when unset), once it has
# made the file PELLORA_SET_TAG_TEST_HOLD, until killed, until that file is removed or a file of
# its name with ".release" after it exists (then the write goes on), or until the program that
# started it has gone.
sub test_hold {
    my ($point) = @_;
    my $signal = $ENV{PELLORA_SET_TAG_TEST_HOLD} or return;
    return unless ($ENV{PELLORA_SET_TAG_TEST_HOLD_AT} || 'copy') eq $point;
    my $parent = getppid();
    if (open(my $out, '>', $signal)) { close $out }
    select(undef, undef, undef, 0.05) while -e $signal && !-e "$signal.release" && getppid() == $parent;
}

# Empty when every expected value is in the file, else the first missing tag; with `quiet` the
# tag is returned instead of failing.
sub verify {
    my ($file, $expect, $return_tag) = @_;
    my $reader = Image::ExifTool->new;
    $reader->Options(Charset => 'UTF8', Duplicates => 1);
    my @tags = map { $$_[0] } @$expect;
    my $info = $reader->ImageInfo($file, @tags);
    my $shown;
    for (@$expect) {
        my ($tag, $want, $compare, $conditional) = @$_;
        my ($group, $name) = $tag =~ /^(.*):(.*)$/;
        my @found = grep {
            my $key = $_;
            ($key =~ /^\Q$name\E(?: \(\d+\))?$/) && ($group eq 'QuickTime'
                || grep { lc $reader->GetGroup($key, $_) eq lc $group } 0, 1)
        } keys %$info;
        my $ok;
        if ($compare eq 'shown') {    # a field of the first location shown
            $shown //= [ locations_shown($file) ];
            my $have = @$shown ? $$shown[0]{ $name =~ s/^LocationShown//r } : undef;
            $ok = (defined $want && length $want) ? defined $have && $have eq $want : !defined $have;
        } elsif ($conditional && !@found) {
            $ok = 1;
        } elsif (!defined $want || !length $want) {
            $ok = !@found;
        } else {
            # Every copy of the group must hold the value, not just one of them.
            $ok = @found && !grep {
                my $have = $reader->GetValue($_, $compare eq 'text' ? 'PrintConv' : 'ValueConv');
                !defined $have || !($compare eq 'number' ? same_numbers($have, $want)
                                  : $compare eq 'place' ? same_place($have, $want) : $have eq $want)
            } @found;
        }
        return $return_tag ? $tag : 0 unless $ok;
    }
    return $return_tag ? '' : 1;
}

sub same_numbers {
    my ($have, $want) = @_;
    my @have = split /[\s,]+/, $have;
    my @want = split /[\s,]+/, $want;
    return 0 unless @have >= 1 && @want >= 1;
    for my $i (0 .. $#want) {
        return 0 unless defined $have[$i] && defined decimal($have[$i], 1e9) && defined decimal($want[$i], 1e9);
        return 0 if abs($have[$i] - $want[$i]) > ($i < 2 ? $GPS_TOLERANCE : 0.01);
    }
    return 1;
}

# Two 3GPP locations with the same coordinates, as far as the format keeps them.
sub same_place {
    my ($have, $want) = @_;
    my @have = $have =~ / Lat=(\S+) Lon=(\S+)/ or return 0;
    my @want = $want =~ / Lat=(\S+) Lon=(\S+)/ or return 0;
    return !grep { !defined decimal($have[$_], 180) || abs($have[$_] - $want[$_]) > 2e-5 } 0, 1;
}

# The first fault ExifTool finds reading the file that the table above puts in words (a file cut
# short, a part that cannot be read), or nothing. Minor ones are left out: ExifTool reads past them.
sub file_fault {
    my ($file) = @_;
    my $reader = Image::ExifTool->new;
    $reader->Options(Duplicates => 1);
    my $info = $reader->ImageInfo($file, 'Error', 'Warning');
    for my $key (sort keys %$info) {
        my $fault = $$info{$key};
        next if $fault =~ /^\[minor\]/;
        return $fault if grep { $fault =~ $$_[0] } @FILE_FAULT_IN_WORDS;
    }
    return undef;
}

# Whether the disk that holds `file` has no room left: a write past its end fails for want of space.
# (The bytes written, if any, are dropped with the temporary.)
sub disk_is_full {
    my ($file) = @_;
    sysopen(my $probe, $file, O_WRONLY | O_APPEND) or return 0;
    my $block = "\0" x 65536;
    for (1 .. 2) {    # a disk nearly full takes part of the block, then fails
        my $count = syswrite($probe, $block);
        return $! == ENOSPC || $! == EDQUOT unless defined $count;
        return 0 if $count == length $block;
    }
    return 0;
}

# Grows the original to the temporary's size with the temporary's bytes beyond the original's end,
# and syncs it, so that overwriting the rest takes no more room on the disk. When the disk has no
# room for it, the original is cut back to its old size (its bytes as they were) and 0 returned,
# with $! set.
sub grow_file {
    my ($temporary, $original) = @_;
    open(my $source, '<', $temporary) or return 0;
    binmode $source;
    my ($old_size, $size) = (-s $original, -s $source);
    return 1 if $size <= $old_size;
    return 1 if copy_bytes($source, $original, $old_size, $size) && $original->sync;
    my $errno = $! + 0;
    truncate($original, $old_size);
    $original->sync;
    $! = $errno;
    return 0;
}

# Copies the temporary's bytes over the original's (same inode), truncates and syncs it.
sub copy_over {
    my ($temporary, $original) = @_;
    open(my $source, '<', $temporary) or return 0;
    binmode $source;
    my $hold = $ENV{PELLORA_SET_TAG_TEST_HOLD} && ($ENV{PELLORA_SET_TAG_TEST_HOLD_AT} || 'copy') eq 'copy';
    my $size = -s $source;
    # Held tests stop half-way, once the first half is copied.
    my $half = $hold ? int($size / 2) + 1 : $size;
    copy_bytes($source, $original, 0, $half) or return 0;
    test_hold('copy') if $hold && $half < $size;
    copy_bytes($source, $original, $half, $size) or return 0;
    truncate($original, $size) or return 0;
    $original->sync or return 0;
    return 1;
}

# Copies the bytes from `start` up to `end` of one handle to the same place in the other.
sub copy_bytes {
    my ($source, $target, $start, $end) = @_;
    sysseek($source, $start, SEEK_SET) // return 0;
    sysseek($target, $start, SEEK_SET) // return 0;
    for (my $at = $start; $at < $end;) {
        my $count = sysread($source, my $buffer, ($end - $at < 1 << 20) ? $end - $at : 1 << 20);
        return 0 unless defined $count;
        if ($count == 0) {    # the temporary is shorter than it was
            $! = Errno::EIO;
            return 0;
        }
        for (my $offset = 0; $offset < $count;) {
            my $n = syswrite($target, $buffer, $count - $offset, $offset);
            return 0 unless defined $n;
            $offset += $n;
        }
        $at += $count;
    }
    return 1;
}
