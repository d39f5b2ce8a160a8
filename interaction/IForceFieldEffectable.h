#pragma once
// What a force field in control tells the objects inside its circle: whether
// each of them is in range. Implemented by components (remote switches,
// remotely dragged bodies, range triggers); the field finds them on the scene
// objects of the colliders it overlaps.

class IForceFieldEffectable {
public:
    virtual ~IForceFieldEffectable() = default;

    // Whether the object is in range of the field in control.
    virtual bool InRange() const = 0;
    // Written by the field in control when the object enters (true) or
    // leaves (false) its range.
    virtual void InRange(bool value) = 0;
};
