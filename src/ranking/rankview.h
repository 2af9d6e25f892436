// RankView: the result tree of a ranking run. One node per engine the run has reached, in
// the order reached, each with three lines (status, depth, results) as small HTML texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/event.h"

namespace qs {

struct TRankHit {
  int position = 0;
  std::string url;  // the result page's address on which the hit was found
};

// Where an engine's check stands. Unknown: a page it needed brought no usable answer, or the
// run was stopped before the check ended, so it says nothing about the position. NotChecked:
// the run was stopped before it reached the engine.
enum class TRankCheckState { Pending, Finished, Unknown, NotChecked };

struct TRankNode {
  std::string engine;
  TRankCheckState state = TRankCheckState::Pending;
  std::string status, depth, results;
  bool expanded = true;
  std::vector<TRankHit> hits;  // the hits the results line links to, in order
};

class TRankView {
 public:
  const std::vector<TRankNode>& Nodes() const { return nodes_; }

  void Clear();
  // Adds an expanded node with its three initial lines; returns its index.
  size_t AddNode(std::string engine, std::string status, std::string depth, std::string results);
  void SetStatus(size_t node, std::string text);
  // Ends the node's check: its state, and the status line that says it.
  void Conclude(size_t node, TRankCheckState state, std::string status);
  void SetDepth(size_t node, std::string text);
  // Appends <a href="url">caption position</a> and a blank to the results line.
  void AddHit(size_t node, int position, const std::string& url, const std::string& caption);

  TEvent<> OnClear;
  TEvent<size_t> OnNodeAdded;
  TEvent<size_t> OnNodeChange;

 private:
  void Changed(size_t node) {
    if (OnNodeChange) OnNodeChange(node);
  }

  std::vector<TRankNode> nodes_;
};

}  // namespace qs
