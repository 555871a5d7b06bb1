#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "FakeScript.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/Alert.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/Resources.h"
#include "readers/ExifToolHelper.h"
#include "readers/ExifToolProcess.h"
#include "readers/ModernExifExtraction.h"

using namespace pellora;
using pellora::testing::FakeScript;
using pellora::testing::fakeMarker;

namespace {
// Answers every request with "{extracted-key}:Path" and the path.
const std::string echoLoop = R"(while IFS= read -r path; do
  printf '{extracted-key}:Path\n%s\n%s' "$path" "$marker"
done)";

std::string replacementCharacters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xEF\xBF\xBD";
  return text;
}

std::string echoAnswer(const std::string& path) { return "{extracted-key}:Path\n" + path + "\n" + fakeMarker; }

ExifToolProcess::Configuration configurationFor(const FakeScript& script, double timeLimit = 60) {
  return {script.path(), {"City", "Composite:GPSLatitude"}, {"GPSLatitude#", "GPSLongitude#"}, true,
          ExifToolProcess::timeLimit(timeLimit)};
}

// The first line the script writes into the FIFO `name` in its folder; waits for it.
std::string lineFromFifo(const FakeScript& script, const std::string& name) {
  std::ifstream fifo(script.folder() / name);
  std::string line;
  std::getline(fifo, line);
  return line;
}
}  // namespace

TEST(ExifToolProcess, StartsWithEnvironmentAndFolderOfTheExchange) {
  FakeScript script(R"(while IFS= read -r path; do
  printf '%s|%s|%s|%s|%s|%s|%s\n%s' "$PWD" "$EXIFTOOL_CHARSET" "$EXIFTOOL_CHARSET_FILENAME" \
    "$EXIFTOOL_INCLUDE_TAGS" "$EXIFTOOL_INCLUDE_RAW_TAGS" "$EXIFTOOL_ENABLE_GEOLOCATION" "$path" "$marker"
done)");
  ::setenv("EXIFTOOL_CHARSET", "latin1", 1);  // the program's own value is replaced
  auto process = ExifToolProcess::start(configurationFor(script));
  ::unsetenv("EXIFTOOL_CHARSET");
  ASSERT_TRUE(process);
  const std::string folder = std::filesystem::canonical(script.folder()).string();
  EXPECT_EQ(process->obtainStrippedString("/photos/a b.jpg"),
            folder + "|utf8|utf8|City,Composite:GPSLatitude|GPSLatitude#,GPSLongitude#|1|/photos/a b.jpg\n" + fakeMarker);
  EXPECT_EQ(process->obtainStrippedString("/photos/second.jpg"),
            folder + "|utf8|utf8|City,Composite:GPSLatitude|GPSLatitude#,GPSLongitude#|1|/photos/second.jpg\n" + fakeMarker);
  EXPECT_EQ(script.starts(), 1);
}

struct AnswerCase {
  const char* name;
  std::string body;      // the script's answer to one request, as a bash command
  std::string expected;  // the answer handed on
  bool ended;            // the script has gone afterwards
};

void PrintTo(const AnswerCase& answerCase, std::ostream* out) { *out << answerCase.name; }

class ExifToolProcessAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ExifToolProcessAnswers, CompleteAtMarkerOrEnd) {
  FakeScript script("IFS= read -r path\n" + GetParam().body + "\nexec sleep 30");
  auto process = ExifToolProcess::start(configurationFor(script));
  ASSERT_TRUE(process);
  EXPECT_EQ(process->obtainStrippedString("/a.jpg"), GetParam().expected);
  EXPECT_EQ(process->hasEnded(), GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, ExifToolProcessAnswers,
    ::testing::Values(
        AnswerCase{"MarkerSplitAcrossWrites",
                   R"(printf '{extracted-key}:A\nx\n{extracted-key}:-<-do-not_use_this'; sleep 0.2
printf 'InMetaData-Finished-->')",
                   "{extracted-key}:A\nx\n" + fakeMarker, false},
        AnswerCase{"MarkerInsideAValueDoesNotEndTheAnswer",
                   R"(printf '{extracted-key}:A\n%s tail\n' "$marker"; sleep 0.1; printf '%s' "$marker")",
                   "{extracted-key}:A\n" + fakeMarker + " tail\n" + fakeMarker, false},
        AnswerCase{"MarkerWithTrailingLineBreak", R"(printf '{extracted-key}:A\nx\n%s\n' "$marker")",
                   "{extracted-key}:A\nx\n" + fakeMarker + "\n", false},
        AnswerCase{"InvalidBytesReplacedOneByOne", R"(printf '{extracted-key}:City\nZ\xfcrich\n%s' "$marker")",
                   "{extracted-key}:City\nZ\xEF\xBF\xBDrich\n" + fakeMarker, false},
        // A surrogate pair written as two three-byte sequences, and a value whose "\xC3\x85" (Å) would
        // become a line break if the answer were read as Latin-1: no key line can appear.
        AnswerCase{"SurrogatesReplacedAndTheRestKept",
                   R"(printf '{extracted-key}:Copyright\n\xed\xa0\xbd\xed\xb8\x80\n{extracted-key}:City\n\xc3\x85{extracted-key}:GPSLatitude#\n%s' "$marker")",
                   "{extracted-key}:Copyright\n" + replacementCharacters(6) + "\n{extracted-key}:City\n\xC3\x85{extracted-key}:GPSLatitude#\n" +
                       fakeMarker,
                   false},
        AnswerCase{"Utf8KeptAsIs", R"(printf '{extracted-key}:City\nZ\xc3\xbcrich\n%s' "$marker")",
                   "{extracted-key}:City\nZ\xC3\xBCrich\n" + fakeMarker, false},
        AnswerCase{"ExitMidAnswerGivesPartialText", R"(printf '{extracted-key}:A\npartial'; exit 0)",
                   "{extracted-key}:A\npartial", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExifToolProcess, ExitWithoutAnswerIsNoAnswer) {
  FakeScript script("IFS= read -r path; exit 0");
  auto process = ExifToolProcess::start(configurationFor(script));
  ASSERT_TRUE(process);
  EXPECT_EQ(process->obtainStrippedString("/a.jpg"), std::nullopt);
  EXPECT_TRUE(process->hasEnded());
  EXPECT_EQ(process->obtainStrippedString("/b.jpg"), std::nullopt);
}

// The script tells its process id through a FIFO before it reads the request, so the test knows it
// whatever the moment the limit passes. A script that ended by itself would give the partial text,
// so the empty answer shows the limit ended it.
TEST(ExifToolProcess, HangPastTimeLimitEndsAndReapsTheScript) {
  FakeScript script(R"(echo $$ > pid; IFS= read -r path; printf '{extracted-key}:A\npartial'; exec sleep 30)");
  ::mkfifo((script.folder() / "pid").c_str(), 0600);
  auto process = ExifToolProcess::start(configurationFor(script, 0.3));
  ASSERT_TRUE(process);
  const pid_t pid = std::stoi(lineFromFifo(script, "pid"));
  EXPECT_EQ(process->obtainStrippedString("/a.jpg"), "");
  EXPECT_TRUE(process->hasEnded());
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(ExifToolProcess, EveryRequestIsOneLineAndOnlyUnusualPathsAreEncoded) {
  FakeScript script("while IFS= read -r path; do echo \"$path\" >> requests; printf '%s' \"$marker\"; done");
  auto process = ExifToolProcess::start(configurationFor(script));
  ASSERT_TRUE(process);
  for (const char* path : {"/photos/a\n/etc/passwd", "/photos/b\r.jpg", "base64:L2V0Yy9wYXNzd2Q=", "/c.jpg"}) {
    EXPECT_EQ(process->obtainStrippedString(path), fakeMarker) << path;
  }
  EXPECT_EQ(script.read("requests"),
            "base64:L3Bob3Rvcy9hCi9ldGMvcGFzc3dk\n/photos/b\r.jpg\nbase64:YmFzZTY0OkwyVjBZeTl3WVhOemQyUT0=\n/c.jpg\n");
}

TEST(ModernExifExtraction, OneScriptServesTheRunWithTheFirstSwitch) {
  FakeScript script(R"(while IFS= read -r path; do
  printf '%s %s\n%s' "$EXIFTOOL_ENABLE_GEOLOCATION" "$EXIFTOOL_INCLUDE_TAGS" "$marker"
done)");
  ModernExifExtraction client(script.path());
  client.setListsIfEmpty({"City", "Country"}, {"GPSLatitude#"});
  client.setListsIfEmpty({"Ignored"}, {});
  EXPECT_EQ(client.answerFor("/a.jpg", true), "1 City,Country\n" + fakeMarker);
  EXPECT_EQ(client.answerFor("/b.jpg", false), "1 City,Country\n" + fakeMarker);
  EXPECT_EQ(script.starts(), 1);
}

TEST(ModernExifExtraction, ScriptThatExitsAfterEachAnswerIsStartedAgain) {
  FakeScript script(R"(IFS= read -r path; printf '{extracted-key}:Path\n%s\n%s' "$path" "$marker"; exit 0)");
  ModernExifExtraction client(script.path());
  for (const std::string path : {"/a.jpg", "/b.jpg", "/c.jpg"}) EXPECT_EQ(client.answerFor(path, true), echoAnswer(path));
  EXPECT_EQ(script.starts(), 3);
}

TEST(ModernExifExtraction, ScriptEndedMidAnswerIsReplacedByTheNextRequest) {
  FakeScript script(R"(if [ "$starts" = 1 ]; then IFS= read -r path; printf '{extracted-key}:A\npart'; exit 0; fi
)" + echoLoop);
  ModernExifExtraction client(script.path());
  EXPECT_EQ(client.answerFor("/a.jpg", true), "{extracted-key}:A\npart");
  EXPECT_EQ(client.answerFor("/b.jpg", true), echoAnswer("/b.jpg"));
  EXPECT_EQ(script.starts(), 2);
}

// The first script holds its request and never answers; the test's wait gives that answer up once
// the script says (through the FIFO "asked") that it has the request. Later answers are awaited.
TEST(ModernExifExtraction, HungScriptGivesEmptyAnswerAndTheNextRequestANewScript) {
  FakeScript script(R"(if [ "$starts" = 1 ]; then IFS= read -r path; echo "$path" > asked; exec sleep 30; fi
)" + echoLoop);
  ::mkfifo((script.folder() / "asked").c_str(), 0600);
  bool gaveUp = false;
  ModernExifExtraction client(script.path(), [&](platform::Process& task) {
    if (gaveUp) return task.waitForOutput(60);
    EXPECT_EQ(lineFromFifo(script, "asked"), "/a.jpg");
    gaveUp = true;
    return false;
  });
  EXPECT_EQ(client.answerFor("/a.jpg", true), "");
  EXPECT_EQ(client.answerFor("/b.jpg", true), echoAnswer("/b.jpg"));
  EXPECT_EQ(script.starts(), 2);
}

TEST(ModernExifExtraction, ScriptThatDiesAtEveryRequestIsRestartedOncePerRequest) {
  FakeScript script("IFS= read -r path; exit 1");
  ModernExifExtraction client(script.path());
  EXPECT_EQ(client.answerFor("/a.jpg", true), "");
  EXPECT_EQ(script.starts(), 2);
  EXPECT_EQ(client.answerFor("/b.jpg", true), "");
  EXPECT_EQ(script.starts(), 4);
}

TEST(ModernExifExtraction, ScriptThatCannotStartIsReportedOnce) {
  FakeScript script(echoLoop);
  ::chmod(script.path().c_str(), 0644);
  for (const std::optional<std::string>& launchPath :
       {std::optional<std::string>(script.path()), std::optional<std::string>()}) {
    ModernExifExtraction client(launchPath);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(client.answerFor("/a.jpg", true), "");
    EXPECT_EQ(client.answerFor("/b.jpg", true), "");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("ExifTool values cannot be read"), std::string::npos) << log;
  }
  EXPECT_EQ(script.starts(), 0);
}

// A script that reads no file at all (not runnable, missing, or ending at once as it does without
// ExifTool) is told to the user in one alert however many files ask; a script that has answered
// once fails only for some files, which the list shows, and is told nothing.
TEST(ModernExifExtraction, AScriptThatReadsNoFileIsToldOnceInAnAlert) {
  const auto main = platform::PumpedMainExecutor::install();
  const struct {
    const char* name;
    std::string body;
    bool runnable;
    bool missing;
    std::size_t alerts;
  } cases[] = {
      {"not runnable", echoLoop, false, false, 1},
      {"missing", echoLoop, true, true, 1},
      {"ends at once", "echo \"Can't locate Image/ExifTool.pm\" >&2; exit 2", true, false, 1},
      {"answers, then dies", R"(if [ "$starts" = 1 ]; then IFS= read -r path; printf 'x\n%s' "$marker"; exit 0; fi
exit 2)",
       true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto alerts = std::make_shared<platform::RecordingAlertPresenter>();
    platform::Alert::installPresenter(alerts);
    FakeScript script(c.body);
    if (!c.runnable) ::chmod(script.path().c_str(), 0644);
    ModernExifExtraction client(c.missing ? std::nullopt : std::optional<std::string>(script.path()));
    ::testing::internal::CaptureStderr();
    for (const std::string path : {"/a.jpg", "/b.jpg", "/c.jpg"}) client.answerFor(path, true);
    ::testing::internal::GetCapturedStderr();
    main->drain();
    ASSERT_EQ(alerts->shown().size(), c.alerts);
    if (c.alerts > 0) {
      EXPECT_EQ(alerts->shown()[0].messageText, "The files' metadata cannot be read");
    }
  }
  platform::Alert::installPresenter(nullptr);
}

// A script whose interpreter is missing names it as the cause: the real script with no perl on the
// PATH, and a script whose interpreter's file is not there.
TEST(ModernExifExtraction, AMissingInterpreterIsNamedInTheAlert) {
  const auto main = platform::PumpedMainExecutor::install();
  const auto extract = platform::resourcePath("extract", "pl");
  ASSERT_TRUE(extract.has_value());
  const pellora::testing::TempDir folder;
  const std::string lost = (folder / "perl").string();
  const std::string other = (folder / "other.pl").string();
  std::ofstream(other) << "#!" << lost << "\nprint 1;\n";
  ::chmod(other.c_str(), 0755);
  struct PathWithoutPerl {
    const std::string kept = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    explicit PathWithoutPerl(const std::string& folder) { ::setenv("PATH", folder.c_str(), 1); }
    ~PathWithoutPerl() { ::setenv("PATH", kept.c_str(), 1); }
  } path(folder.path().string());
  const struct {
    std::string script;
    std::string interpreter;
  } cases[] = {{extract->string(), "perl"}, {other, lost}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto alerts = std::make_shared<platform::RecordingAlertPresenter>();
    platform::Alert::installPresenter(alerts);
    ModernExifExtraction client(c.script);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(client.answerFor("/a.jpg", true), "");
    ::testing::internal::GetCapturedStderr();
    main->drain();
    ASSERT_EQ(alerts->shown().size(), 1u);
    const std::string text = alerts->shown()[0].informativeText;
    EXPECT_EQ(text.rfind(c.interpreter + " cannot be found", 0), 0u) << text;
  }
  platform::Alert::installPresenter(nullptr);
}

// The extraction entry while a file's request is with the script: the script's first answer waits
// until the test has seen the request arrive (through the FIFO "asked"), then until the test lets
// it go (through "go") or for two seconds at most.
class ExifToolHelperInFlight : public ::testing::Test {
 protected:
  ExifToolHelperInFlight() {
    ::mkfifo((script_.folder() / "asked").c_str(), 0600);
    ::mkfifo((script_.folder() / "go").c_str(), 0600);
    std::ofstream(file_).close();
  }
  // Returns once the first request is with the script.
  void awaitFirstRequest() { EXPECT_EQ(lineFromFifo(script_, "asked"), file_); }
  void releaseFirstAnswer() { std::ofstream(script_.folder() / "go") << "go\n"; }
  std::optional<std::string> value(const char* key) { return storage_.getStringValue(file_, key, MetadataSource::exifTool); }

  FakeScript script_{R"(n=0
exec 3<>go
while IFS= read -r path; do
  n=$((n + 1))
  echo "$path" >> requests
  if [ $n = 1 ]; then
    echo "$path" > asked
    read -t 2 -r _ <&3
    printf '{extracted-key}:City\nOld\n{extracted-key}:Province-State\nOld\n%s' "$marker"
  else
    printf '{extracted-key}:City\nNew\n%s' "$marker"
  fi
done)"};
  pellora::testing::TempDir dir_;
  std::string file_ = (dir_ / "a.jpg").string();
  MetadataStorage storage_;
  ModernExifExtraction extraction_{script_.path(), ExifToolProcess::timeLimit(60), storage_};
  ExifToolHelper helper_{extraction_, storage_};
};

TEST_F(ExifToolHelperInFlight, SecondCallerWaitsForTheFirstCallersValues) {
  std::thread first([&] { helper_.obtainMetaDataFor(file_, true); });
  awaitFirstRequest();
  helper_.obtainMetaDataFor(file_, true);  // returns once the first answer has come
  EXPECT_EQ(value("City"), "Old");
  first.join();
  EXPECT_EQ(script_.read("requests"), file_ + "\n");  // one request only
}

TEST_F(ExifToolHelperInFlight, AnswerToARequestSentBeforeTheValuesWereForgottenIsDropped) {
  std::uint64_t generation = 0;
  std::thread first([&] { generation = helper_.obtainMetaDataFor(file_, true); });
  awaitFirstRequest();
  storage_.removeAllValues(file_);  // as a write's invalidation does
  releaseFirstAnswer();
  first.join();
  EXPECT_EQ(value("City"), std::nullopt);
  EXPECT_EQ(value("Province-State"), std::nullopt);
  EXPECT_NE(generation, storage_.generation(file_));

  EXPECT_EQ(helper_.obtainMetaDataFor(file_, true), storage_.generation(file_));
  EXPECT_EQ(value("City"), "New");
  EXPECT_EQ(value("Province-State"), std::nullopt);
}
