#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>

#include "platform/message_target.h"

namespace quorvel {

// A numbered window message as a Qt event. Posted events keep their order per receiver,
// and Qt drops the pending events of an object when it is destroyed.
class CWindowMessageEvent : public QEvent {
public:
    CWindowMessageEvent(unsigned number, uintptr_t first, intptr_t second)
        : QEvent(EventType()), msg(number), wParam(first), lParam(second) {}

    static QEvent::Type EventType();

    const unsigned msg;
    const uintptr_t wParam;
    const intptr_t lParam;
};

// Queues a message for receiver; safe from any thread while the receiver exists.
void PostWindowMessage(QObject* receiver, unsigned msg, uintptr_t wParam, intptr_t lParam);

// A window (Base is QWidget, QDialog, ...) that is a message target: Post() queues the
// message, and the window's thread hands it to OnWindowMessage.
template <class Base>
class CMessageWindow : public Base, public CMessageTarget {
public:
    using Base::Base;

    void Post(unsigned msg, uintptr_t wParam, intptr_t lParam) override {
        PostWindowMessage(this, msg, wParam, lParam);
    }

protected:
    // The handler's result is for direct callers; a posted message's result is dropped.
    virtual intptr_t OnWindowMessage(unsigned /*msg*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
        return 0;
    }

    bool event(QEvent* e) override {
        if (e->type() != CWindowMessageEvent::EventType()) return Base::event(e);
        const auto* m = static_cast<const CWindowMessageEvent*>(e);
        OnWindowMessage(m->msg, m->wParam, m->lParam);
        return true;
    }
};

}  // namespace quorvel
