#include "catalogue/MultiNodeCombinedValuesRequest.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "catalogue/CoordinateText.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NumberText.h"

namespace pellora {
namespace {
// A key ending in "#" holds ExifTool's number for its tag: texts of one number ("-41.2865" and
// "-41.28650") are one value, and coordinates that show as one ("2.29448100008889" and "2.294481").
// The text that stands for a value's class: two texts are one value when their classes are equal,
// so that the distinct values of many nodes are found with one look-up per node.
std::string valueClass(std::string_view key, const std::string& text) {
  const bool numeric = key.ends_with('#');
  const auto number = numeric ? platform::doubleFromText(text) : std::nullopt;
  if (number && isCoordinateKey(key)) {
    if (std::string shown = normalizedCoordinateText(*number); !shown.empty()) return "c" + shown;
  } else if (number && !isCoordinateKey(key) && !std::isnan(*number)) {
    const double value = *number == 0 ? 0.0 : *number;  // -0 is 0
    return "n" + std::string(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return "t" + text;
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
  for (const auto& node : request->nodes_) {
    if (node->getDisplayString(request->key_).isWaiting() && request->waiting_.insert(node.get()).second) {
      node->addDataObserver(request, request->key_);
      request->registered_.push_back(node.get());
    }
  }
  if (request->waiting_.empty()) {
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
  for (Node* node : registered_) node->remove(*this, source_);
}

void MultiNodeCombinedValuesRequest::finish() {
  // Taken out first: the closure runs at most once, even if it leads to another update.
  auto closure = std::exchange(readyClosure_, nullptr);
  if (closure) closure();
  terminate();
}

void MultiNodeCombinedValuesRequest::update(MetadataSource) {
  std::erase_if(waiting_, [this](Node* node) { return !node->getDisplayString(key_).isWaiting(); });
  finishWhenNoneWaits();
}

void MultiNodeCombinedValuesRequest::dataIsReady(MetadataSource, Node& node) {
  const auto found = waiting_.find(&node);
  if (found == waiting_.end() || node.getDisplayString(key_).isWaiting()) return;
  waiting_.erase(found);
  finishWhenNoneWaits();
}

void MultiNodeCombinedValuesRequest::finishWhenNoneWaits() {
  if (!waiting_.empty() || !selfWhileWaiting_) return;
  // The closure may drop the owner's hold on this request.
  const auto keepAlive = shared_from_this();
  finish();
}

void MultiNodeCombinedValuesRequest::terminate() {
  readyClosure_ = nullptr;
  waiting_.clear();
  for (Node* node : std::exchange(registered_, {})) node->remove(*this, source_);
  // Last: letting go of the own hold may end this request.
  const auto self = std::move(selfWhileWaiting_);
}

CombinedValuesWrapper MultiNodeCombinedValuesRequest::combinedDisplayStringWrapper(std::string_view key) const {
  std::vector<std::string> values;
  std::unordered_set<std::string> classesMet;
  bool someMissing = false;
  for (const auto& node : nodes_) {
    const auto value = node->getDisplayString(key);
    if (value.isWaiting()) return CombinedValuesWrapper::Waiting{};
    if (value.isNotPresent()) {
      someMissing = true;
    } else if (classesMet.insert(valueClass(key, *value.text())).second) {
      values.push_back(*value.text());
    }
  }
  if (values.empty()) return CombinedValuesWrapper::NoValue{};
  if (values.size() == 1) return CombinedValuesWrapper::SingleValue{std::move(values.front()), someMissing};
  return CombinedValuesWrapper::MultipleValues{std::move(values), someMissing};
}

}  // namespace pellora
