#include "catalogue/MultiNodeCombinedValuesRequest.h"

#include <algorithm>
#include <utility>

#include "catalogue/CoordinateText.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NumberText.h"

namespace pellora {
namespace {
// A key ending in "#" holds ExifTool's number for its tag: texts of one number ("-41.2865" and
// "-41.28650") are one value, and coordinates that show as one ("2.29448100008889" and "2.294481").
bool sameValue(std::string_view key, const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (isCoordinateKey(key)) return sameShownCoordinate(a, b);
  if (!key.ends_with('#')) return false;
  const auto first = platform::doubleFromText(a);
  const auto second = platform::doubleFromText(b);
  return first && second && *first == *second;
}
}  // namespace

std::shared_ptr<MultiNodeCombinedValuesRequest> MultiNodeCombinedValuesRequest::make(
    std::vector<std::shared_ptr<Node>> nodes, std::string key, MetadataSource source, std::function<void()> readyClosure) {
  std::shared_ptr<MultiNodeCombinedValuesRequest> request(
      new MultiNodeCombinedValuesRequest(std::move(nodes), std::move(key), source, std::move(readyClosure)));
  if (request->nodes_.empty()) {
    platform::MainQueue::async([request] {
      if (request->readyClosure_) request->readyClosure_();
    });
    return request;
  }
  bool someWaiting = false;
  for (const auto& node : request->nodes_) {
    if (node->getDisplayString(request->key_).isWaiting()) {
      node->addDataObserver(request, request->key_);
      someWaiting = true;
    }
  }
  if (!someWaiting) {
    request->finish();
  } else {
    request->selfWhileWaiting_ = request;
  }
  return request;
}

MultiNodeCombinedValuesRequest::MultiNodeCombinedValuesRequest(std::vector<std::shared_ptr<Node>> nodes, std::string key,
                                                               MetadataSource source, std::function<void()> readyClosure)
    : readyClosure_(std::move(readyClosure)), nodes_(std::move(nodes)), key_(std::move(key)), source_(source) {}

MultiNodeCombinedValuesRequest::~MultiNodeCombinedValuesRequest() {
  for (const auto& node : nodes_) node->remove(*this, source_);
}

bool MultiNodeCombinedValuesRequest::noNodeIsWaiting() const {
  return std::none_of(nodes_.begin(), nodes_.end(),
                      [this](const std::shared_ptr<Node>& node) { return node->getDisplayString(key_).isWaiting(); });
}

void MultiNodeCombinedValuesRequest::finish() {
  // Taken out first: the closure runs at most once, even if it leads to another update.
  auto closure = std::exchange(readyClosure_, nullptr);
  if (closure) closure();
  terminate();
}

void MultiNodeCombinedValuesRequest::update(MetadataSource) {
  if (!noNodeIsWaiting()) return;
  // The closure may drop the owner's hold on this request.
  const auto keepAlive = shared_from_this();
  finish();
}

void MultiNodeCombinedValuesRequest::terminate() {
  readyClosure_ = nullptr;
  for (const auto& node : nodes_) node->remove(*this, source_);
  // Last: letting go of the own hold may end this request.
  const auto self = std::move(selfWhileWaiting_);
}

CombinedValuesWrapper MultiNodeCombinedValuesRequest::combinedDisplayStringWrapper(std::string_view key) const {
  std::vector<std::string> values;
  bool someMissing = false;
  for (const auto& node : nodes_) {
    const auto value = node->getDisplayString(key);
    if (value.isWaiting()) return CombinedValuesWrapper::Waiting{};
    if (value.isNotPresent()) {
      someMissing = true;
    } else if (std::none_of(values.begin(), values.end(),
                            [&](const std::string& met) { return sameValue(key, met, *value.text()); })) {
      values.push_back(*value.text());
    }
  }
  if (values.empty()) return CombinedValuesWrapper::NoValue{};
  if (values.size() == 1) return CombinedValuesWrapper::SingleValue{std::move(values.front()), someMissing};
  return CombinedValuesWrapper::MultipleValues{std::move(values), someMissing};
}

}  // namespace pellora
