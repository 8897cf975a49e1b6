#pragma once

// Internal helpers around Firebird's OO API; not for windows.
#include "data/fberror.h"
#include "data/fbhandle.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <utility>

namespace fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// A status wrapper that throws FbException; guard() turns that into fb::Error.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper &wrapper() { return m_wrapper; }

private:
    Handle<Firebird::IStatus> m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

Error toError(const Firebird::FbException &e);

template <typename F> auto guard(F &&f) -> decltype(f())
{
    try {
        return std::forward<F>(f)();
    } catch (const Firebird::FbException &e) {
        throw toError(e);
    }
}

// Ends the object h owns by a call that gives up the reference itself on success (close, free,
// detach, commit, rollback): end(object, status) with a throwing status. On failure h still
// owns the object, so the caller decides whether to keep or drop it.
template <typename T, typename End> void finish(Handle<T> &h, End &&end)
{
    if (!h)
        return;
    Status st;
    std::forward<End>(end)(h.get(), &st);
    h.take();
}

// The same for destructors and clean-up paths: a failure only drops the reference.
template <typename T, typename End> void finishQuietly(Handle<T> &h, End &&end) noexcept
{
    if (!h)
        return;
    try {
        finish(h, std::forward<End>(end));
    } catch (...) {
    }
    h.reset();
}

} // namespace fb
