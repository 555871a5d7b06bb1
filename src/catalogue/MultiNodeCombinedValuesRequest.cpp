/*
 * Gathers, for one key and source, the combined counts of many nodes' values and calls a ready
 * closure once no node is still waited for. make builds the request, takes the counts from
 * CombinedValueCounts::of and either finishes at once or registers as a waiter that holds itself
 * alive. Later update and dataIsReady calls re-check the waiting count, and finish runs the
 * closure once, then terminate unregisters and drops the self-hold.
 */
#include "catalogue/MultiNodeCombinedValuesRequest.h"

#include <algorithm>
#include <utility>

#include "platform/core/MainQueue.h"

namespace pellora {

std::shared_ptr<MultiNodeCombinedValuesRequest> MultiNodeCombinedValuesRequest::make(
    std::vector<std::shared_ptr<Node>> nodes, std::string key, MetadataSource source, std::function<void()> readyClosure) {
  std::shared_ptr<MultiNodeCombinedValuesRequest> request(
      new MultiNodeCombinedValuesRequest(std::move(nodes), std::move(key), source, std::move(readyClosure)));
  // With no nodes no counts are made, so waitingCount answers 0 and combinedDisplayStringWrapper
  // NoValue; the closure is posted rather than called, so it runs after make has returned.
  if (request->nodes_.empty()) {
    platform::MainQueue::async([request] {
      if (request->readyClosure_) request->readyClosure_();
    });
    return request;
  }
  request->counts_ = CombinedValueCounts::of(request->nodes_, request->key_, source);
  // Nothing is pending, so the closure runs right here inside make, before the caller holds the
  // request.
  if (request->counts_->waitingCount() == 0) {
    request->finish();
  } else {
    request->counts_->addWaiter(request);
    // This self-reference keeps the request alive while it is a waiter, even if the caller drops
    // it; terminate lets it go.
    request->selfWhileWaiting_ = request;
  }
  return request;
}

MultiNodeCombinedValuesRequest::MultiNodeCombinedValuesRequest(std::vector<std::shared_ptr<Node>> nodes, std::string key,
                                                               MetadataSource source, std::function<void()> readyClosure)
    : readyClosure_(std::move(readyClosure)), nodes_(std::move(nodes)), key_(std::move(key)), source_(source) {}

MultiNodeCombinedValuesRequest::~MultiNodeCombinedValuesRequest() {
  if (counts_) counts_->removeWaiter(*this);
}

void MultiNodeCombinedValuesRequest::finish() {
  // Taken out first: the closure runs at most once, even if it leads to another update.
  auto closure = std::exchange(readyClosure_, nullptr);
  if (closure) closure();
  terminate();
}

void MultiNodeCombinedValuesRequest::update(MetadataSource) { finishWhenNoneWaits(); }

void MultiNodeCombinedValuesRequest::dataIsReady(MetadataSource, Node&) { finishWhenNoneWaits(); }

std::size_t MultiNodeCombinedValuesRequest::waitingCount() const {
  return selfWhileWaiting_ && counts_ ? counts_->waitingCount() : 0;
}

void MultiNodeCombinedValuesRequest::finishWhenNoneWaits() {
  // Without the self-hold the request has already finished or never waited, so later notifications
  // do nothing.
  if (!selfWhileWaiting_ || counts_->waitingCount() != 0) return;
  // The closure may drop the owner's hold on this request.
  const auto keepAlive = shared_from_this();
  finish();
}

void MultiNodeCombinedValuesRequest::terminate() {
  readyClosure_ = nullptr;
  if (counts_) counts_->removeWaiter(*this);
  // Last: letting go of the own hold may end this request.
  const auto self = std::move(selfWhileWaiting_);
}

CombinedValuesWrapper MultiNodeCombinedValuesRequest::combinedDisplayStringWrapper(std::string_view key) const {
  if (nodes_.empty()) return CombinedValuesWrapper::NoValue{};
  if (key == key_) return counts_->combined();
  // A different key gets fresh counts on every call; only key_'s counts are kept.
  return CombinedValueCounts::of(nodes_, std::string(key), source_)->combined();
}

}  // namespace pellora
