#pragma once
// The global event bus: one channel per record type, reached through static operations, so
// that a publisher and a listener never need to hold each other. `GlobalEvents<>` is the
// common base the registry holds; `GlobalEvents<T>` is the channel of records of type T.
#include <memory>

#include "events/GlobalEventsMaitenance.h"
#include "events/RenewEvent.h"
#include "platform/Event.h"
#include "platform/RunState.h"

namespace Gameplay {

template <class T = void>
class GlobalEvents;

/// Common base of every channel; lets the registry list channels of any record type.
template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;
};

/// The channel of records of type T. Channels are made on first use and live as long as the run's
/// statics (platform/RunState.h): a reset leaves a channel without listeners, and every run has
/// channels of its own.
template <class T>
class GlobalEvents final : public GlobalEvents<void> {
public:
    using Listener = Platform::Delegate<T>;

    /// The channel of type T, made on first access.
    static GlobalEvents& EventSystemInstance() {
        static const bool RUN_STATICS = Platform::RunStatics::Register(
            [] {
                if (s_eventSystemInstance) s_eventSystemInstance->ForgetListeners();
            },
            s_eventSystemInstance);
        (void)RUN_STATICS;
        if (!s_eventSystemInstance) s_eventSystemInstance.reset(new GlobalEvents());
        return *s_eventSystemInstance;
    }

    /// Subscribing to and unsubscribing from the records of type T.
    struct HappenedAccess {
        /// Appends `fn` of `object`; the same listener may be added more than once.
        template <class C, class B>
        void Subscribe(C* object, void (B::*fn)(T)) const { Add(Listener::Bind(object, fn)); }
        /// Removes the last entry bound to `fn` of `object`; does nothing if there is none.
        template <class C, class B>
        void Unsubscribe(C* object, void (B::*fn)(T)) const { Remove(Listener::Bind(object, fn)); }
        /// Appends a prepared listener (a free callable kept by the caller).
        void Add(const Listener& listener) const { EventSystemInstance().AddListener(listener); }
        /// Removes the last entry equal to `listener`; does nothing if there is none.
        void Remove(const Listener& listener) const { EventSystemInstance().m_eventBackingDelegate.Remove(listener); }
    };
    static constexpr HappenedAccess Happened{};

    /// Publishes a copy of `eventData` to every current listener of type T, in subscription order.
    static void Call(T eventData) { EventSystemInstance().SafeCall(std::move(eventData)); }

    /// The channel's own delivery step: nothing without listeners.
    void SafeCall(T eventData) {
        if (m_eventBackingDelegate.Count() == 0) return;
        m_eventBackingDelegate.Raise(std::move(eventData));
    }

    /// Number of listeners, dead ones included.
    std::size_t ListenerCount() const { return m_eventBackingDelegate.Count(); }

private:
    GlobalEvents() = default;

    void AddListener(const Listener& listener) {
        // A channel joins the registry when it gains a listener from an empty list.
        if (m_eventBackingDelegate.Count() == 0) GlobalEventsMaitenance::RegisterNewEventSystem(*this);
        m_eventBackingDelegate.Add(listener);
    }

    void ForgetListeners() { ClearEvent(m_eventBackingDelegate); }

    static inline std::unique_ptr<GlobalEvents> s_eventSystemInstance;
    Platform::Event<GlobalEvents, T> m_eventBackingDelegate;
};

}  // namespace Gameplay
