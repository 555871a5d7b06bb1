/*
 * Builds ID3 tags byte by byte in versions 2.2, 2.3 and 2.4 and checks what walkId3Tag makes of
 * them: identifiers kept as stored, text from each encoding turned into UTF-8, and the point where
 * a walk stops on sizes, padding or bad identifiers. The helpers nest: frame() wraps data in the
 * header of one version, tag() puts the ten-byte tag header in front of a body, and described()
 * flattens the result into "identifier=text" strings, so that a whole tag compares in one
 * EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/Id3Tag.h"

using pellora::platform::Id3Tag;
using pellora::platform::walkId3Tag;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Takes the left operand by value, so a chain such as bytes("ID3") + ... + body extends one copy
// from left to right and leaves every named operand unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Seven bits per byte with the high bit always clear, so sizes up to 2^28 - 1 fit; 200 becomes {0,
// 0, 1, 72}.
Bytes syncSafe(uint32_t n) {
  return {uint8_t(n >> 21 & 0x7F), uint8_t(n >> 14 & 0x7F), uint8_t(n >> 7 & 0x7F), uint8_t(n & 0x7F)};
}

// Big-endian in width bytes, with higher bits dropped; plain(1000, 4) gives {0, 0, 3, 232}.
Bytes plain(uint32_t n, int width) {
  Bytes result;
  for (int i = width - 1; i >= 0; --i) result.push_back(uint8_t(n >> (8 * i)));
  return result;
}

// A version 2.2 header is a three-character identifier and a three-byte size with no flags;
// version 2.3 stores a plain four-byte size and version 2.4 a sync-safe one, and both follow it
// with two flag bytes, the first always zero here.
Bytes frame(int version, std::string_view id, const Bytes& data, uint8_t formatFlags = 0) {
  if (version == 2) return bytes(id) + plain(uint32_t(data.size()), 3) + data;
  const Bytes size = version == 3 ? plain(uint32_t(data.size()), 4) : syncSafe(uint32_t(data.size()));
  return bytes(id) + size + Bytes{0, formatFlags} + data;
}

// "ID3", the major version, a zero revision, the header flags and the body's size in sync-safe
// form.
Bytes tag(int version, const Bytes& body, uint8_t flags = 0) {
  return bytes("ID3") + Bytes{uint8_t(version), 0, flags} + syncSafe(uint32_t(body.size())) + body;
}

// The leading zero is the encoding byte that selects ISO-8859-1.
Bytes latin1(std::string_view text) { return Bytes{0} + bytes(text); }

// Identifier and text of each frame, "-" for a frame without text.
std::vector<std::string> described(const std::optional<Id3Tag>& tag) {
  std::vector<std::string> result;
  // A missing tag gives "no tag" so that it never compares equal to a tag without frames, which is
  // Texts{}.
  if (!tag) return {"no tag"};
  for (const auto& frame : tag->frames) result.push_back(frame.identifier + "=" + frame.text.value_or("-"));
  return result;
}

using Texts = std::vector<std::string>;

}  // namespace

// Version 2.2 identifiers stay three characters long rather than being mapped to their
// four-character forms.
TEST(Id3Walker, IdentifiersStayAsStoredInEachVersion) {
  EXPECT_EQ(described(walkId3Tag(tag(2, frame(2, "TT2", latin1("Two")) + frame(2, "TP1", latin1("Ann"))))),
            (Texts{"TT2=Two", "TP1=Ann"}));
  EXPECT_EQ(described(walkId3Tag(tag(3, frame(3, "TIT2", latin1("Three"))))), Texts{"TIT2=Three"});
  EXPECT_EQ(described(walkId3Tag(tag(4, frame(4, "TIT2", latin1("Four"))))), Texts{"TIT2=Four"});
  // An empty body still yields a tag that carries its version.
  EXPECT_EQ(walkId3Tag(tag(2, {}))->majorVersion, 2);
}

TEST(Id3Walker, DecodesEachTextEncoding) {
  const struct {
    Bytes data;
    std::string text;
  } cases[] = {
      {Bytes{0, 'c', 'a', 'f', 0xE9}, "caf\xC3\xA9"},                         // ISO-8859-1
      {Bytes{1, 0xFF, 0xFE, 'h', 0, 0xFC, 0}, "h\xC3\xBC"},                   // UTF-16, little-endian mark
      {Bytes{1, 0xFE, 0xFF, 0, 'h', 0, 0xFC}, "h\xC3\xBC"},                   // UTF-16, big-endian mark
      {Bytes{2, 0xD8, 0x3D, 0xDE, 0x00}, "\xF0\x9F\x98\x80"},                 // UTF-16BE surrogate pair
      {Bytes{3, 'a', 0xC3, 0xA9}, "a\xC3\xA9"},                               // UTF-8
      {Bytes{3, 'a', 0, 'b', 0}, "a/b"},                                      // several values
      {Bytes{3, 'a', 0xFF, 'b'}, "a\xEF\xBF\xBD" "b"},                        // malformed UTF-8
      {Bytes{2, 0xDC, 0x00, 0, 'x', 0}, "\xEF\xBF\xBDx\xEF\xBF\xBD"},         // lone surrogate, odd byte
      {Bytes{0}, ""},
  };
  // Each case is the data of one version 2.4 TIT2 frame, whose first byte names the encoding;
  // several values separated by zero bytes come back joined with "/", and any byte sequence that
  // cannot be decoded becomes U+FFFD.
  for (const auto& c : cases) {
    EXPECT_EQ(described(walkId3Tag(tag(4, frame(4, "TIT2", c.data)))), Texts{"TIT2=" + c.text});
  }
}

TEST(Id3Walker, TextOfEachFrameLayout) {
  // COMM and USLT skip the encoding byte, the three-letter language and the description up to its
  // terminator; TXXX and WXXX give what follows their description; WOAR's whole data is the URL; a
  // COMM holding only its encoding byte and the APIC picture give no text.
  const Bytes body =
      frame(3, "COMM", Bytes{0} + bytes("eng") + bytes("desc") + Bytes{0} + bytes("the comment")) +
      frame(3, "USLT", Bytes{1} + bytes("eng") + Bytes{0xFF, 0xFE, 0, 0} + Bytes{0xFF, 0xFE, 'l', 0, 'a', 0}) +
      frame(3, "TXXX", latin1("mood") + Bytes{0} + bytes("calm")) +
      frame(3, "WXXX", Bytes{1, 0xFF, 0xFE, 'd', 0, 0, 0} + bytes("http://a.example")) +
      frame(3, "WOAR", bytes("http://b.example")) + frame(3, "COMM", Bytes{1}) +
      frame(3, "APIC", Bytes{0} + bytes("image/png") + Bytes{0, 3, 0, 0x89}) + frame(3, "TCMP", latin1("1"));
  EXPECT_EQ(described(walkId3Tag(tag(3, body))),
            (Texts{"COMM=the comment", "USLT=la", "TXXX=calm", "WXXX=http://a.example", "WOAR=http://b.example",
                   "COMM=-", "APIC=-", "TCMP=1"}));
}

TEST(Id3Walker, ChecksEveryFrameSizeAgainstTheTag) {
  const Bytes good = frame(3, "TIT2", latin1("kept"));
  // TPE1 claims 1000 bytes, more than the tag's body holds, so the walk stops there: the frame
  // before it stays and TALB after it is never reached.
  Bytes oversized = bytes("TPE1") + plain(1000, 4) + Bytes{0, 0} + latin1("short");
  EXPECT_EQ(described(walkId3Tag(tag(3, good + oversized + frame(3, "TALB", latin1("lost"))))), Texts{"TIT2=kept"});

  // A header announcing more than the bytes hold: the walk ends with the bytes.
  Bytes truncated = tag(3, good + frame(3, "TALB", latin1("album")));
  // Dropping the last three bytes leaves the tag header announcing more bytes than remain.
  truncated.resize(truncated.size() - 3);
  EXPECT_EQ(described(walkId3Tag(truncated)), Texts{"TIT2=kept"});

  // A frame header cut short, padding, and an identifier that is no identifier all end the walk.
  EXPECT_EQ(described(walkId3Tag(tag(3, good + bytes("TAL")))), Texts{"TIT2=kept"});
  // A run of zero bytes counts as padding and ends the walk, so the TALB frame after it is not
  // read.
  EXPECT_EQ(described(walkId3Tag(tag(3, good + Bytes(20, 0) + frame(3, "TALB", latin1("x"))))), Texts{"TIT2=kept"});
  // Lower-case letters and a control byte are not accepted in an identifier.
  EXPECT_EQ(described(walkId3Tag(tag(3, good + frame(3, "tal\x01", latin1("x"))))), Texts{"TIT2=kept"});
}

TEST(Id3Walker, Version24SizesSyncSafeOrPlain) {
  const std::string long_text(200, 'a');
  const Bytes next = frame(4, "TPE1", latin1("next"));
  // A sync-safe size with a byte above 0x7F in its plain reading.
  EXPECT_EQ(described(walkId3Tag(tag(4, frame(4, "TIT2", latin1(long_text)) + next))),
            (Texts{"TIT2=" + long_text, "TPE1=next"}));
  // Writers that stored plain sizes: 201 has a high bit; 256 reads as 128 sync-safe and lands nowhere.
  for (const size_t length : {200u, 255u}) {
    // The size counts the encoding byte, giving 201 and 256; 201 stored plain ends in 0xC9, which
    // a sync-safe field cannot hold.
    const std::string text(length, 'b');
    const Bytes plainFrame = bytes("TIT2") + plain(uint32_t(length + 1), 4) + Bytes{0, 0} + latin1(text);
    EXPECT_EQ(described(walkId3Tag(tag(4, plainFrame + next))), (Texts{"TIT2=" + text, "TPE1=next"}));
  }
}

TEST(Id3Walker, UnsynchronisationAndExtraFrameBytes) {
  // Version 2.3: the whole tag is unsynchronised after the frames were made; 0xFF 0x00 stands for 0xFF.
  Bytes synced;
  // Puts 0x00 after every 0xFF in the finished frame, header included, which is what the tag-wide
  // flag 0x80 below announces.
  for (const uint8_t byte : frame(3, "TIT2", Bytes{0, 'a', 0xFF, 'b'})) {
    synced.push_back(byte);
    if (byte == 0xFF) synced.push_back(0x00);
  }
  // Latin-1 0xFF is U+00FF, which is C3 BF in UTF-8.
  EXPECT_EQ(described(walkId3Tag(tag(3, synced, 0x80))), Texts{"TIT2=a\xC3\xBF" "b"});
  // Version 2.4: per frame, after a data length indicator.
  const Bytes content = Bytes{0, 0, 0, 4} + Bytes{0, 'a', 0xFF, 0x00, 'b'};
  // Frame flags 0x03 ask for a four-byte data length before the data and for 0xFF 0x00 to be read
  // as 0xFF within this frame alone.
  EXPECT_EQ(described(walkId3Tag(tag(4, frame(4, "TIT2", content, 0x03)))), Texts{"TIT2=a\xC3\xBF" "b"});
  // Grouped frames carry a group byte; compressed and encrypted ones give no text.
  EXPECT_EQ(described(walkId3Tag(tag(3, frame(3, "TIT2", Bytes{7} + latin1("g"), 0x20)))), Texts{"TIT2=g"});
  // The identifier stays in the list even when its data is not decoded, hence "-".
  EXPECT_EQ(described(walkId3Tag(tag(3, frame(3, "TIT2", Bytes{0, 0, 0, 9, 'x'}, 0x80)))), Texts{"TIT2=-"});
  EXPECT_EQ(described(walkId3Tag(tag(4, frame(4, "TIT2", Bytes{0, 0, 0, 9, 'x'}, 0x08)))), Texts{"TIT2=-"});
}

TEST(Id3Walker, ExtendedHeaders) {
  const Bytes title = frame(3, "TIT2", latin1("t"));
  // Header flag 0x40 marks an extended header; in version 2.3 its plain size of 6 excludes the
  // four size bytes, so six zero bytes are skipped before the frames.
  EXPECT_EQ(described(walkId3Tag(tag(3, plain(6, 4) + Bytes(6, 0) + title, 0x40))), Texts{"TIT2=t"});
  // In version 2.4 the sync-safe size of 6 counts the size bytes themselves, then one flag byte
  // count and a zero flag byte.
  EXPECT_EQ(described(walkId3Tag(tag(4, syncSafe(6) + Bytes{1, 0} + frame(4, "TIT2", latin1("t")), 0x40))),
            Texts{"TIT2=t"});
  // An extended header claiming more than the body holds still gives a tag, only one with no
  // frames.
  EXPECT_EQ(described(walkId3Tag(tag(3, plain(5000, 4) + title, 0x40))), Texts{});
}

TEST(Id3Walker, RejectsWhatIsNoTag) {
  // Too short to hold the three-byte "ID3" mark.
  EXPECT_FALSE(walkId3Tag(bytes("ID")));
  EXPECT_FALSE(walkId3Tag(bytes("RIFF0000000000")));
  // A major version above 4 is refused even though the frame inside is well formed.
  EXPECT_FALSE(walkId3Tag(tag(5, frame(3, "TIT2", latin1("t")))));
  Bytes badSize = tag(3, {});
  // Byte 6 is the first byte of the tag size; a high bit there is not valid in a sync-safe size,
  // so the whole tag is refused.
  badSize[6] = 0x80;
  EXPECT_FALSE(walkId3Tag(badSize));
}
