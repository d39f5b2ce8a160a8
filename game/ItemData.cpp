/*
 * Makes an item's scene object from its template and registers the definition's fields.
 */
#include "game/ItemData.h"

#include "engine/base/Log.h"

engine::Ref<engine::SceneObject> ItemData::InstantiateItem() const {
    if (!itemObjectTemplate) {
        engine::Log::Error("item '" + name + "': no itemObjectTemplate to make its object from");
        return {};
    }
    engine::SceneObject* made = itemObjectTemplate->Instantiate();
    // A failed instantiation gives the same empty reference as a missing template, but is not
    // logged here.
    return made ? made->SelfRef() : engine::Ref<engine::SceneObject>();
}

TQ_REGISTER_ASSET(ItemData, "items") {
    type.Field("sprite", &ItemData::sprite);
    type.Field("itemObjectTemplate", &ItemData::itemObjectTemplate);
    type.Field("spriteColor", &ItemData::spriteColor);
}
