#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "GeolocationFixture.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/geo/GeolocationFile.h"
#include "platform/geo/GeolocationService.h"
#include "platform/geo/LocalSearch.h"
#include "platform/geo/LocalSearchCompleter.h"
#include "platform/geo/PlaceSearchIndex.h"
#include "platform/geo/RangeMaximum.h"

using namespace pellora::platform;
using pellora::testing::FixturePlace;
using pellora::testing::geolocationFile;

namespace {
const CoordinateRegion world{{0, 0}, {180, 360}};
const CoordinateRegion europe{{50, 10}, {40, 60}};
const CoordinateRegion northAmerica{{40, -100}, {40, 70}};

const PlaceSearchIndex& realIndex() {
  static const GeolocationDatabase database = [] {
    std::string error;
    auto read = GeolocationFile::read(GeolocationService::defaultDatabasePath(), &error);
    if (!read) ADD_FAILURE() << error;
    return read ? std::move(*read) : GeolocationDatabase();
  }();
  static const PlaceSearchIndex index(database);
  return index;
}

std::vector<std::string> titles(const std::vector<LocalSearchCompletion>& completions) {
  std::vector<std::string> result;
  for (const auto& completion : completions) result.push_back(completion.title + " | " + completion.subtitle);
  return result;
}

// Some places of a small world, with seats and capitals marked.
const std::vector<FixturePlace> fixturePlaces = {
    {"Zürich", 47.37, 8.54, "CH", "Switzerland", "Zurich", "", "PPLA", 341000},
    {"Winterthur", 47.50, 8.72, "CH", "Switzerland", "Zurich", "", "PPL", 111000},
    {"Bern", 46.95, 7.45, "CH", "Switzerland", "Bern", "", "PPLC", 121000},
    {"Berne", 40.66, -84.95, "US", "United States", "Indiana", "", "PPL", 4000},
    {"Bernau", 52.68, 13.59, "DE", "Germany", "Brandenburg", "", "PPL", 36000},
    {"Bad Bernau", 51.0, 10.0, "DE", "Germany", "Thuringia", "", "PPL", 900000},
    {"Paris", 48.85, 2.35, "FR", "France", "Île-de-France", "", "PPLC", 2100000},
    {"Paris", 33.66, -95.56, "US", "United States", "Texas", "", "PPL", 25000},
    {"Parma", 44.80, 10.33, "IT", "Italy", "Emilia-Romagna", "", "PPL", 175000},
    {"Parnamirim", -5.92, -35.26, "BR", "Brazil", "Rio Grande do Norte", "", "PPL", 3000000},
};

// The places above in a database file of their own, removed afterwards.
struct FixtureFile {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("pellora-place-search-" + std::to_string(getpid()));
  FixtureFile() { std::ofstream(path, std::ios::binary) << geolocationFile(fixturePlaces); }
  ~FixtureFile() { std::filesystem::remove(path); }
};

struct FixtureIndex {
  GeolocationDatabase database = *GeolocationFile::parse(geolocationFile(fixturePlaces));
  PlaceSearchIndex index{database};
};

// Records what the completer tells.
struct RecordingDelegate : LocalSearchCompleterDelegate {
  std::vector<std::vector<LocalSearchCompletion>> updates;
  std::vector<SearchError> errors;
  void completerDidUpdateResults(LocalSearchCompleter& completer) override { updates.push_back(completer.results()); }
  void completerDidFailWithError(LocalSearchCompleter&, const SearchError& error) override { errors.push_back(error); }
};

// Waits until everything given to the service so far has run (its answers are then on the main queue).
void waitForService(GeolocationService& service) {
  std::promise<void> done;
  service.asyncSearch([&](const PlaceSearchIndex*) { done.set_value(); });
  done.get_future().wait();
}

// Holds the service's queue until released (at the latest when it goes): what is given to the
// service meanwhile waits, so no answer reaches the main queue while the test drains it.
class ServiceHold {
 public:
  explicit ServiceHold(GeolocationService& service) {
    service.asyncSearch([released = released_.get_future().share()](const PlaceSearchIndex*) { released.wait(); });
  }
  ~ServiceHold() { release(); }
  void release() {
    if (held_) released_.set_value();
    held_ = false;
  }

 private:
  std::promise<void> released_;
  bool held_ = true;
};
}  // namespace

TEST(PlaceSearchIndex, RanksTheRealDatabase) {
  struct Case {
    const char* query;
    CoordinateRegion region;
    const char* first;  // title | subtitle of the first proposal
  };
  const std::vector<Case> cases = {
      // Par, Cornwall is only an exact name once the user says so.
      {"par", europe, "Paris | Île-de-France, France"},
      {"par england", europe, "Par | England, United Kingdom"},
      {"nice", europe, "Nice | Provence-Alpes-Côte d'Azur, France"},
      {"PARIS", northAmerica, "Paris | Texas, United States"},
      {"zurich", europe, "Zürich | Zurich, Switzerland"},
      {"ZÜRICH", world, "Zürich | Zurich, Switzerland"},
      {"san fr ca", world, "San Francisco | California, United States"},
      {"paris texas", europe, "Paris | Texas, United States"},
      {"sao paulo", world, "São Paulo | São Paulo, Brazil"},
      {"france", world, "France | "},
      {"bavaria", world, "Bavaria | Germany"},
  };
  for (const Case& test : cases) {
    const auto found = realIndex().search(test.query, test.region);
    ASSERT_FALSE(found.empty()) << test.query;
    EXPECT_EQ(titles(found).front(), test.first) << test.query << ": " << ::testing::PrintToString(titles(found));
    EXPECT_LE(found.size(), PlaceSearchIndex::maximumResults) << test.query;
  }
  EXPECT_EQ(realIndex().search("a", world).size(), PlaceSearchIndex::maximumResults);
  EXPECT_TRUE(realIndex().search(" ,.-", world).empty());
  EXPECT_TRUE(realIndex().search("zzqqxx", world).empty());
}

TEST(PlaceSearchIndex, OrdersExactThenNamePrefixThenWordPrefixThenRegionThenPopulation) {
  const FixtureIndex fixture;
  const auto& index = fixture.index;
  // Bern is the exact name; Berne and Bernau start with it (Bernau more populous); Bad Bernau only
  // has a word that does, however populous it is.
  EXPECT_EQ(titles(index.search("bern", world)),
            (std::vector<std::string>{"Bern | Bern, Switzerland", "Bern | Switzerland", "Bernau | Brandenburg, Germany",
                                      "Berne | Indiana, United States", "Bad Bernau | Thuringia, Germany"}));
  // Inside the map's region first, then by population: Parnamirim is the most populous of all.
  EXPECT_EQ(titles(index.search("par", europe)),
            (std::vector<std::string>{"Paris | Île-de-France, France", "Parma | Emilia-Romagna, Italy",
                                      "Parnamirim | Rio Grande do Norte, Brazil", "Paris | Texas, United States"}));
  EXPECT_EQ(titles(index.search("par", northAmerica)).front(), "Paris | Texas, United States");
  // Later words narrow by region, country or country code.
  EXPECT_EQ(titles(index.search("paris tex", europe)), (std::vector<std::string>{"Paris | Texas, United States"}));
  EXPECT_EQ(titles(index.search("paris us", europe)), (std::vector<std::string>{"Paris | Texas, United States"}));
  EXPECT_EQ(titles(index.search("paris, france", world)), (std::vector<std::string>{"Paris | Île-de-France, France"}));
  EXPECT_TRUE(index.search("paris germany", world).empty());
  // Regions and countries are proposed too, with the country as a region's subtitle.
  EXPECT_EQ(titles(index.search("zur", world)),
            (std::vector<std::string>{"Zürich | Zurich, Switzerland", "Zurich | Switzerland"}));
  EXPECT_EQ(titles(index.search("switz", world)), (std::vector<std::string>{"Switzerland | "}));
}

TEST(PlaceSearchIndex, ResolvesItsOwnProposalsOnly) {
  const FixtureIndex fixture;
  const auto found = fixture.index.search("zurich", world);
  ASSERT_EQ(found.size(), 2u);
  const auto city = fixture.index.mapItem(found[0]);
  ASSERT_TRUE(city);
  EXPECT_EQ(city->name, "Zürich");
  EXPECT_NEAR(city->coordinate.latitude, 47.37, 0.001);
  EXPECT_EQ(city->placemark.locality, "Zürich");
  EXPECT_EQ(city->placemark.country, "Switzerland");
  // The region stands at its seat, the country at its capital.
  const auto region = fixture.index.mapItem(found[1]);
  ASSERT_TRUE(region);
  EXPECT_NEAR(region->coordinate.longitude, 8.54, 0.001);
  const auto country = fixture.index.mapItem(fixture.index.search("switzerland", world).at(0));
  ASSERT_TRUE(country);
  EXPECT_NEAR(country->coordinate.latitude, 46.95, 0.001);

  LocalSearchCompletion stranger = found[0];
  stranger.title = "Atlantis";
  EXPECT_FALSE(fixture.index.mapItem(stranger));
  stranger.identifier = 1'000'000;
  EXPECT_FALSE(fixture.index.mapItem(stranger));
}

TEST(LocalSearchCompleter, AnswersTheLatestFragmentOnlyAndLaterOnTheMainQueue) {
  const auto mainQueue = PumpedMainExecutor::install();
  const FixtureFile file;
  GeolocationService service(file.path);
  RecordingDelegate delegate;
  std::unique_ptr<ServiceHold> completerGone;
  {
    LocalSearchCompleter completer(service);
    completer.setDelegate(&delegate);

    // A fragment and the region set together make one search, ranked by that region.
    completer.setQueryFragment("par");
    completer.setRegion(northAmerica);
    EXPECT_TRUE(completer.isSearching());
    ASSERT_TRUE(mainQueue->runUntil([&] { return !delegate.updates.empty(); }, 30));
    mainQueue->drain();
    ASSERT_EQ(delegate.updates.size(), 1u);
    EXPECT_EQ(titles(delegate.updates[0]).front(), "Paris | Texas, United States");
    EXPECT_EQ(completer.results(), delegate.updates[0]);
    EXPECT_FALSE(completer.isSearching());

    // The answer for "ber" is already on the main queue when "zur" is typed: it is dropped.
    ServiceHold beforeBer(service);
    completer.setQueryFragment("ber");
    mainQueue->drain();
    beforeBer.release();
    waitForService(service);
    completer.setQueryFragment("zur");
    ASSERT_TRUE(mainQueue->runUntil([&] { return delegate.updates.size() == 2; }, 30));
    waitForService(service);
    mainQueue->drain();
    ASSERT_EQ(delegate.updates.size(), 2u);
    EXPECT_EQ(titles(delegate.updates[1]).front(), "Zürich | Zurich, Switzerland");

    // Emptying the fragment cancels: the answer on its way never arrives, the proposals are gone.
    ServiceHold beforeBern(service);
    completer.setQueryFragment("bern");
    mainQueue->drain();
    beforeBern.release();
    waitForService(service);
    completer.setQueryFragment("");
    mainQueue->drain();
    EXPECT_EQ(delegate.updates.size(), 2u);
    EXPECT_TRUE(completer.results().empty());
    EXPECT_FALSE(completer.isSearching());

    // Without addresses among the result types nothing is proposed.
    completer.setResultTypes(LocalSearchCompleter::pointOfInterest);
    completer.setQueryFragment("bern");
    ASSERT_TRUE(mainQueue->runUntil([&] { return delegate.updates.size() == 3; }, 30));
    EXPECT_TRUE(delegate.updates[2].empty());

    // An answer that arrives after the completer is gone finds no one. The search waits behind a
    // hold until the completer has gone, so its answer cannot reach the main queue sooner.
    completerGone = std::make_unique<ServiceHold>(service);
    completer.setQueryFragment("winter");
    mainQueue->drain();
    EXPECT_TRUE(completer.isSearching());
  }
  completerGone->release();
  waitForService(service);
  mainQueue->drain();
  EXPECT_EQ(delegate.updates.size(), 3u);
  EXPECT_TRUE(delegate.errors.empty());
}

TEST(LocalSearchCompleter, FailsWithoutItsDatabase) {
  const auto mainQueue = PumpedMainExecutor::install();
  GeolocationService missing("/nonexistent/Geolocation.dat");
  RecordingDelegate delegate;
  LocalSearchCompleter completer(missing);
  completer.setDelegate(&delegate);
  completer.setQueryFragment("paris");
  ASSERT_TRUE(mainQueue->runUntil([&] { return !delegate.errors.empty(); }, 30));
  EXPECT_EQ(delegate.errors, std::vector<SearchError>{SearchError{"The place database could not be read"}});
  EXPECT_TRUE(delegate.updates.empty());
}

TEST(LocalSearch, AnswersAProposalsCoordinateAndAnUnknownOneAnError) {
  const auto mainQueue = PumpedMainExecutor::install();
  const FixtureFile file;
  GeolocationService service(file.path);
  const FixtureIndex fixture;
  const auto proposal = fixture.index.search("paris tex", world).at(0);
  LocalSearchCompletion unknown{"Atlantis", "", 0};

  struct Answer {
    std::optional<LocalSearchResponse> response;
    std::optional<SearchError> error;
    bool onMainThread;
  };
  std::vector<Answer> answers;
  const auto record = [&](const std::optional<LocalSearchResponse>& response, const std::optional<SearchError>& error) {
    answers.push_back({response, error, MainQueue::isMainThread()});
  };
  LocalSearch(LocalSearchRequest(proposal), service).start(record);
  LocalSearch(LocalSearchRequest(unknown), service).start(record);
  EXPECT_TRUE(answers.empty()) << "answers come later, never inside the call";
  ASSERT_TRUE(mainQueue->runUntil([&] { return answers.size() == 2; }, 30));

  ASSERT_TRUE(answers[0].response);
  EXPECT_FALSE(answers[0].error);
  ASSERT_EQ(answers[0].response->mapItems.size(), 1u);
  EXPECT_NEAR(answers[0].response->mapItems[0].coordinate.latitude, 33.66, 0.001);
  EXPECT_NEAR(answers[0].response->mapItems[0].coordinate.longitude, -95.56, 0.001);
  EXPECT_FALSE(answers[1].response);
  EXPECT_EQ(answers[1].error, SearchError{"No results"});
  EXPECT_TRUE(answers[0].onMainThread && answers[1].onMainThread);
}

TEST(RangeMaximum, FindsTheFirstLargestInEveryRange) {
  std::vector<float> values;
  for (int index = 0; index < 70; ++index) values.push_back(static_cast<float>((index * 37) % 23));
  const RangeMaximum maximum(values);
  for (std::size_t first = 0; first < values.size(); ++first) {
    for (std::size_t last = first + 1; last <= values.size(); ++last) {
      const auto expected = std::max_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                                             values.begin() + static_cast<std::ptrdiff_t>(last)) - values.begin();
      ASSERT_EQ(maximum.position(first, last), static_cast<std::uint32_t>(expected)) << first << ".." << last;
    }
  }
}
