/*
 * Keeps a queue of past populations, pushed and popped at the back and trimmed from the front.
 * Each step is measured once, when pushed, and bytes_ stays the sum of those stored sizes through
 * trimming, popping and clearing.
 */
#include "stable/undo_steps.h"

#include <utility>

namespace {

// The heap a string takes beyond its own object (nothing while it fits inside it).
std::size_t HeapOf(const std::string& text) {
    // A capacity above an empty string's means a separate buffer, plus one for the terminator:
    // where an empty string holds 15, a capacity of 30 counts as 31.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

}  // namespace

void UndoSteps::Push(Kind kind, std::string what, PopulationSnapshot before) {
    // Held for long: no room to grow.
    before.bugs.shrink_to_fit();
    before.ancestors.shrink_to_fit();
    Step step;
    step.kind = kind;
    step.what = std::move(what);
    // Measured after the shrinking, because BytesOf counts capacity, and before the snapshot is
    // moved into the step, which would leave nothing to count.
    step.bytes = BytesOf(before) + sizeof(Step) + HeapOf(step.what);
    step.before = std::move(before);
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    // The size check keeps the newest step even when it alone exceeds maxBytes_.
    while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
    }
}

std::optional<UndoSteps::Step> UndoSteps::Pop() {
    if (steps_.empty()) {
        return std::nullopt;
    }
    Step step = std::move(steps_.back());
    steps_.pop_back();
    bytes_ -= step.bytes;
    return step;
}

void UndoSteps::Clear() {
    steps_.clear();
    bytes_ = 0;
}

std::size_t UndoSteps::BytesOf(const PopulationSnapshot& snapshot) {
    std::size_t bytes = snapshot.bugs.capacity() * sizeof(SavedBug) +
                        snapshot.ancestors.capacity() * sizeof(SavedAncestor);
    for (const SavedBug& bug : snapshot.bugs) {
        bytes += HeapOf(bug.name);
    }
    for (const SavedAncestor& ancestor : snapshot.ancestors) {
        bytes += HeapOf(ancestor.name);
    }
    for (const auto* record :
         {&snapshot.plainRecord, &snapshot.enduranceRecord, &snapshot.stoneRecord}) {
        if (*record) {
            bytes += HeapOf((*record)->name);
        }
    }
    if (snapshot.history) {
        bytes += snapshot.history->samples.capacity() * sizeof(PopulationSample) +
                 snapshot.history->races.capacity() * sizeof(SavedRace);
    }
    return bytes;
}

const char* UndoSteps::KindName(Kind kind) {
    switch (kind) {
        case Kind::NewPopulation:
            return "new";
        case Kind::Delete:
            return "delete";
        case Kind::Load:
            return "load";
        case Kind::Hatch:
            return "hatch";
    }
    // Reached only by a value outside the enum.
    return "new";
}
