/*
 * Builds sprites from code, from a JSON description or from a bare image. The asset loader at the
 * end looks for a .json first and hands it to FromJson, which loads the texture, starts from a
 * whole-texture sprite and overrides what the file gives. Without a .json it loads the texture of
 * the same name and uses all of it. Errors return as results whose text names the file and key or
 * the sprite.
 */
#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect* rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Must come before the texture is moved away below, since the size is read from it. Without a
    // rect the texture must not be null.
    sprite->rect = rect ? *rect
                        : Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

namespace {
// A missing key gives the fallback, but a present key with a bad value is an error, never the
// fallback.
Result<float> ReadNumber(const Json& root, const char* key, float fallback, const std::string& label) {
    if (!root.contains(key)) return fallback;
    if (!IsFileNumber(root[key]))
        return MakeError(label + ": '" + key + "': expected a number from -1000000 to 1000000, got " + DescribeJson(root[key]));
    return static_cast<float>(root[key].get<double>());
}

bool IsNumberArray(const Json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size) return false;
    for (const Json& element : value)
        if (!IsFileNumber(element)) return false;
    return true;
}
}  // namespace

// Checks each value before it is used and stops at the first error. The rect is read before the
// border, because the border is checked against it.
Result<std::shared_ptr<Sprite>> Sprite::FromJson(const Json& root, const std::string& label, EngineContext& engine) {
    if (!root.is_object()) return MakeError(label + ": expected an object");
    // Unknown keys are refused, so a misspelt optional key is reported instead of silently leaving
    // its default.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "texture" && it.key() != "rect" && it.key() != "pivot" && it.key() != "pixelsPerUnit" &&
            it.key() != "border")
            return MakeError(label + ": unknown key " + Quote(it.key()));
    if (!root.contains("texture") || !root["texture"].is_string())
        return MakeError(label + ": 'texture': expected the name of an SVG or PNG image in sprites/");
    auto texture = engine.Service<AssetLibrary>().Load<Texture>(root["texture"].get<std::string>());
    if (!texture) return MakeError(label + ": 'texture': " + texture.Message());

    // Keys missing from the file keep what this sets: the whole texture, a centred pivot and no
    // border.
    auto sprite = Create(*texture);
    if (root.contains("rect")) {
        const Json& r = root["rect"];
        if (!IsNumberArray(r, 4)) return MakeError(label + ": 'rect': expected [x, y, width, height], got " + r.dump());
        sprite->rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        const Rect& s = sprite->rect;
        // Touching the edge is allowed: in a 64 wide texture, x 32 with width 32 ends at 64 and
        // passes, while x 33 fails.
        if (s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0 || s.x + s.width > (*texture)->Width() ||
            s.y + s.height > (*texture)->Height())
            return MakeError(label + ": 'rect': " + r.dump() + " does not lie inside the " +
                             std::to_string((*texture)->Width()) + "x" + std::to_string((*texture)->Height()) +
                             " texture");
    }
    if (root.contains("pivot")) {
        const Json& p = root["pivot"];
        if (!IsNumberArray(p, 2)) return MakeError(label + ": 'pivot': expected [x, y], got " + p.dump());
        sprite->pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    if (root.contains("border")) {
        const Json& b = root["border"];
        if (!IsNumberArray(b, 4)) return MakeError(label + ": 'border': expected [left, bottom, right, top], got " + b.dump());
        sprite->border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        const auto& d = sprite->border;
        // Opposite borders may meet but not overlap: in a rect 32 wide, 16 and 16 fit, 17 and 16
        // do not.
        if (d.left < 0 || d.bottom < 0 || d.right < 0 || d.top < 0 || d.left + d.right > sprite->rect.width ||
            d.bottom + d.top > sprite->rect.height)
            return MakeError(label + ": 'border': " + b.dump() + " does not fit inside the sprite's rect");
    }
    auto ppu = ReadNumber(root, "pixelsPerUnit", 100, label);
    if (!ppu) return ppu.TakeError();
    // WorldSize divides by this value, so zero must not get through.
    if (*ppu <= 0) return MakeError(label + ": 'pixelsPerUnit': must be greater than 0");
    sprite->pixelsPerUnit = *ppu;
    return sprite;
}

TQ_REGISTER_ASSET(Sprite, "sprites") {
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::filesystem::path folder = engine.Config().dataFolder / "sprites";
        std::shared_ptr<Sprite> sprite;
        // Once a .json exists it decides alone: an error in it fails the load and does not fall
        // back to the image.
        if (std::filesystem::exists(folder / (name + ".json"))) {
            const std::string label = "sprites/" + name + ".json";
            auto root = ReadJsonFile(folder / (name + ".json"), label);
            if (!root) return root.TakeError();
            auto read = Sprite::FromJson(*root, label, engine);
            if (!read) return read.TakeError();
            sprite = *read;
        } else {
            auto texture = engine.Service<AssetLibrary>().Load<Texture>(name);
            if (!texture) return MakeError("sprite '" + name + "': no sprites/" + name + ".json, and " + texture.Message());
            sprite = Sprite::Create(*texture);
        }
        // Set here for both branches, since neither Create nor FromJson names the sprite.
        sprite->name = name;
        return std::static_pointer_cast<void>(sprite);
    });
}

}  // namespace engine
