#pragma once
// What the connection check has to say about a device that a program failed
// to open or lost in use: a line in the check's own form ("маршрут: причина.
// Что сделать: шаг"), to end the program's message with instead of leaving
// the user with a bare system error. Only for the failures the check can
// explain (no such device, no access, busy); empty for any other, so the
// caller's own message stands alone.
#include "ConnectionCheck.h"

namespace suite::connection {

// The route through `node` (a /dev/parportN or a tty, a by-id link allowed)
// after a call on it failed with `error` (errno).
QString routeAdvice(RouteKind kind, const QString& node, int error, const UserGroups& user);
// The same for the running process's user and groups.
QString routeAdvice(RouteKind kind, const QString& node, int error);

// The USB programming cables, whose nodes the USB libraries do not name: the
// check's lines for the cables that do not work now, or its line saying none
// is plugged in; empty when every cable found works.
QString usbCableAdvice(const UserGroups& user, const CheckPlaces& places = {});
QString usbCableAdvice();

}  // namespace suite::connection
