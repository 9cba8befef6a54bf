// The broadcaster tells every listener each event in order, and stays sound when a listener
// adds or removes listeners, or causes an event of its own, while it hears one.
#include "app/event_broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes what it hears into a shared log as "name:kind", then runs its reaction, if any.
struct Ear : GameEventListener {
    Ear(std::string earName, std::vector<std::string>& sharedLog)
        : name(std::move(earName)), log(sharedLog) {}
    void OnGameEvent(const GameEvent& event) override {
        log.push_back(name + ":" + std::to_string(static_cast<int>(event.kind)));
        if (react) {
            react(event);
        }
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void(const GameEvent&)> react;
};

GameEvent Of(GameEventKind kind) {
    GameEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

TEST(EventBroadcaster, TellsEveryListenerInTheOrderAddedOnceEach) {
    std::vector<std::string> log;
    Ear a("a", log);
    Ear b("b", log);
    EventBroadcaster events;
    events.Add(&a);
    events.Add(&b);
    events.Add(&a);  // a repeat is ignored
    events.Add(nullptr);
    events.Announce(Of(GameEventKind::Bred));
    events.Announce(Of(GameEventKind::Died));
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0", "a:2", "b:2"}));
    EXPECT_EQ(events.Announced(), 2u);
}

TEST(EventBroadcaster, ListenersChangedWhileAnEventIsToldHearWhatComesAfter) {
    std::vector<std::string> log;
    Ear a("a", log);
    Ear b("b", log);
    Ear c("c", log);
    EventBroadcaster events;
    events.Add(&a);
    events.Add(&b);
    // a removes itself and b, and adds c, on the first event it hears.
    a.react = [&](const GameEvent&) {
        events.Remove(&a);
        events.Remove(&b);
        events.Add(&c);
        a.react = nullptr;
    };
    events.Announce(Of(GameEventKind::Bred));
    events.Announce(Of(GameEventKind::Died));
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "c:0", "c:2"}));
}

// A listener that causes an event (a notice) has it told to everyone at once, in its turn,
// and the walk of the first event goes on to the listeners after it.
TEST(EventBroadcaster, AnEventCausedByAListenerIsToldInItsTurn) {
    std::vector<std::string> log;
    Ear a("a", log);
    Ear b("b", log);
    EventBroadcaster events;
    events.Add(&a);
    events.Add(&b);
    a.react = [&](const GameEvent& event) {
        if (event.kind == GameEventKind::RaceFinished) {
            events.Remove(&a);  // removed while two walks are under way
            events.Announce(Of(GameEventKind::NoticeShown));
        }
    };
    events.Announce(Of(GameEventKind::RaceFinished));
    events.Announce(Of(GameEventKind::Died));
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:10", "b:7", "b:2"}));
}
