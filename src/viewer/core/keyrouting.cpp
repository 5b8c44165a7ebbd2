/*
 * Maps a Qt key code, bare or combined with modifier bits, to a main window action. Keys held with
 * Ctrl are tried first through routeControlKey. When that gives nothing, the bare key is routed as
 * if unmodified, so Ctrl+Enter still focuses the list, while P or 0 without Ctrl is not handled.
 */
#include "keyrouting.h"

#include <Qt>

namespace {
// The keys that act only with Ctrl held (Shift as well or not: Ctrl++ is
// Ctrl+Shift+= on many keyboards).
KeyAction routeControlKey(int bare)
{
    switch (bare) {
    case Qt::Key_P:
        return KeyAction::PrintPage;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return KeyAction::ZoomIn;
    case Qt::Key_Minus:
        return KeyAction::ZoomOut;
    case Qt::Key_0:
        return KeyAction::ZoomReset;
    default:
        return KeyAction::NotHandled;
    }
}
}

KeyAction routeKey(int key)
{
    // Masking drops only the modifier bits. For example, Ctrl+Shift+= leaves Key_Equal or
    // Key_Plus, and both zoom in.
    const int bare = key & ~int(Qt::KeyboardModifierMask);
    if (key & Qt::ControlModifier) {
        if (const KeyAction action = routeControlKey(bare); action != KeyAction::NotHandled)
            return action;
    }
    // A combined key (QKeyCombination::toCombined) acts as the bare key.
    switch (bare) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return KeyAction::FocusResultList;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        return KeyAction::Nothing;
    case Qt::Key_Escape:
        return KeyAction::FocusQueryBox;
    case Qt::Key_F7:
        return KeyAction::Print;
    case Qt::Key_F8:
        return KeyAction::ToggleVariants;
    case Qt::Key_F6:
        return KeyAction::ToggleExtended;
    case Qt::Key_F9:
        return KeyAction::Concordance;
    case Qt::Key_F10:
        return KeyAction::Distribution;
    case Qt::Key_F1:
        return KeyAction::Help;
    case Qt::Key_F11:
        return KeyAction::ToggleLayout;
    case Qt::Key_F3:
        // Among the bare keys, only F3 reads a modifier.
        return key & Qt::ShiftModifier ? KeyAction::PreviousHit : KeyAction::NextHit;
    default:
        return KeyAction::NotHandled;
    }
}
