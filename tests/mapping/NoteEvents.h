/*
 * Supplies a minimal event type and the press, release and condition rules for it, so mapping code
 * can be exercised without a real device. The decorator downcasts each event it is given without a
 * check, so it must be handed NoteEvent objects alone.
 */
#pragma once

#include "mapping/EventModifierDecorator.h"

#include <optional>

namespace mapping_test
{

/** A note-like event: key = note number; a note with velocity 0 is a release. Controllers
    (isNote false) hold no condition. */
struct NoteEvent : control::Event
{
    NoteEvent (int noteNumber, int noteVelocity, bool isNote = true) : note (noteNumber), velocity (noteVelocity), note_ (isNote) {}
    std::uint32_t getKey() const override { return (std::uint32_t) note; }
    Event* clone() const override { return new NoteEvent (*this); }
    // An event with no condition set reads as a default-constructed one, so lookups by condition
    // bits work for both kinds without a special case.
    control::ModifierCondition getCondition() const { return condition.value_or (control::ModifierCondition()); }

    int note;
    int velocity;
    bool note_;
    std::optional<control::ModifierCondition> condition;
};

struct NoteDecorator : control::EventModifierDecorator
{
    bool canHoldCondition (const control::Event& e) const override { return as (e).note_; }
    bool isPress (const control::Event& e) const override { return as (e).velocity > 0; }
    bool isRelease (const control::Event& e) const override { return as (e).velocity == 0; }
    void applyCondition (control::Event& e, const control::ModifierCondition& c) const override { static_cast<NoteEvent&> (e).condition = c; }
    static const NoteEvent& as (const control::Event& e) { return static_cast<const NoteEvent&> (e); }
};

} // namespace mapping_test
