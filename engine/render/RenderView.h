#pragma once
// The part of the world a frame shows: an orthographic view centred on the
// camera's position, `orthographicSize` world units from the centre to the
// top edge, turned by the camera's rotation about z, on a screen of
// `screenSize` pixels (origin at the bottom-left). Only what lies between
// the clip planes in front of the camera (along +z) is drawn.
#include <cmath>
#include <limits>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace engine {

struct RenderView {
    Vector2 cameraPosition;
    float cameraZ = -10;
    // Degrees counter-clockwise.
    float rotation = 0;
    float orthographicSize = 5;
    float nearClipPlane = -std::numeric_limits<float>::infinity();
    float farClipPlane = std::numeric_limits<float>::infinity();
    Vector2 screenSize{1280, 720};
    Color background{0.12f, 0.12f, 0.14f, 1};

    float PixelsPerUnit() const { return orthographicSize > 0 ? screenSize.y / (2 * orthographicSize) : 0; }
    bool Sees(float z) const { return z - cameraZ >= nearClipPlane && z - cameraZ <= farClipPlane; }
    Vector2 WorldToScreen(Vector2 world) const {
        Vector2 local = Turn(world - cameraPosition, -rotation);
        return local * PixelsPerUnit() + screenSize / 2;
    }
    Vector2 ScreenToWorld(Vector2 screen) const {
        float scale = PixelsPerUnit();
        return scale > 0 ? Turn((screen - screenSize / 2) / scale, rotation) + cameraPosition : cameraPosition;
    }

private:
    static Vector2 Turn(Vector2 v, float degrees) {
        if (degrees == 0) return v;
        const float radians = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

}  // namespace engine
