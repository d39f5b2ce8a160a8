/*
 * Linear searches over a frame's items, which stand in drawing order, so among items sharing a
 * name the one drawn first is found.
 */
#include "engine/render/DrawList.h"

namespace engine {

const DrawItem* DrawList::Find(const std::string& objectName) const {
    for (const DrawItem& item : items)
        if (item.objectName == objectName) return &item;
    return nullptr;
}

int DrawList::IndexOf(const std::string& objectName) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].objectName == objectName) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> DrawList::Names(DrawPass pass) const {
    std::vector<std::string> names;
    // Names repeat: an object with three outlines is listed three times.
    for (const DrawItem& item : items)
        if (item.pass == pass) names.push_back(item.objectName);
    return names;
}

}  // namespace engine
