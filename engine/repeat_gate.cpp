#include "engine/repeat_gate.h"

#include <cstring>

void RepeatGate::BeginFrame(Painter& painter) {
    if (inFrame_) {
        // A frame begun twice: whatever came before counts as drawn on the picture.
        EndFrame(painter);
    }
    inFrame_ = true;
    count_ = 0;
    holding_ = lastComplete_;
    recording_ = true;
}

void RepeatGate::Clear(Painter& painter, std::uint32_t argb) {
    Call call;
    call.kind = Kind::Clear;
    call.quad.v[0].col = argb;
    Take(painter, call);
}

void RepeatGate::Quad(Painter& painter, const hgeQuad& quad) {
    Call call;
    call.kind = Kind::Quad;
    call.quad = quad;
    Take(painter, call);
}

void RepeatGate::Line(Painter& painter, float x1, float y1, float x2, float y2,
                      std::uint32_t argb) {
    Call call;
    call.kind = Kind::Line;
    call.quad.v[0].x = x1;
    call.quad.v[0].y = y1;
    call.quad.v[1].x = x2;
    call.quad.v[1].y = y2;
    call.quad.v[0].col = argb;
    Take(painter, call);
}

void RepeatGate::Take(Painter& painter, const Call& call) {
    if (!inFrame_) {
        // Drawn outside a frame: the picture no longer matches the remembered calls.
        Draw(painter, call);
        lastComplete_ = false;
        return;
    }
    if (count_ == 0 && call.kind != Kind::Clear) {
        // The picture would build on the one before it: never held back, never compared.
        recording_ = false;
    }
    if (holding_) {
        // Compared bit for bit: equal calls draw equal pixels.
        if (recording_ && count_ < lastCount_ &&
            std::memcmp(&last_[count_], &call, sizeof(Call)) == 0) {
            ++count_;
            return;
        }
        Flush(painter);
    }
    Draw(painter, call);
    if (recording_) {
        if (count_ < last_.size()) {
            last_[count_] = call;
        } else if (count_ < maxCalls_) {
            last_.push_back(call);
        } else {
            recording_ = false;
        }
    }
    ++count_;
}

void RepeatGate::Flush(Painter& painter) {
    if (!holding_) {
        return;
    }
    holding_ = false;
    for (std::size_t i = 0; i < count_; ++i) {
        Draw(painter, last_[i]);
    }
}

bool RepeatGate::EndFrame(Painter& painter) {
    if (!inFrame_) {
        return true;
    }
    inFrame_ = false;
    if (holding_ && count_ == lastCount_) {
        holding_ = false;
        ++repeats_;
        return false;
    }
    // Fewer calls than last time: the held ones are this frame's whole picture.
    Flush(painter);
    lastCount_ = recording_ ? count_ : 0;
    lastComplete_ = recording_ && count_ > 0;
    return true;
}

void RepeatGate::Forget(Painter& painter) {
    Flush(painter);
    recording_ = false;
    lastComplete_ = false;
    lastCount_ = 0;
}

void RepeatGate::Draw(Painter& painter, const Call& call) {
    switch (call.kind) {
        case Kind::Clear:
            painter.Clear(call.quad.v[0].col);
            break;
        case Kind::Quad:
            painter.Quad(call.quad);
            break;
        case Kind::Line:
            painter.Line(call.quad.v[0].x, call.quad.v[0].y, call.quad.v[1].x, call.quad.v[1].y,
                         call.quad.v[0].col);
            break;
    }
}
