/*
 * Holds the single table of registered types and answers lookups by name or by C++ type. Add
 * returns a bare description that its caller fills in afterwards through the reference. A
 * description keeps its base only as a type_index and looks it up on each walk, so a derived type
 * may register before its base.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/base/Assert.h"

namespace engine {

namespace {
// byName owns the descriptions; byType points at the same objects, whose addresses hold while the
// maps grow.
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on the first call, since registrations run in static initialisers and their order across
// source files is not fixed.
Tables& Registry() {
    static Tables tables;
    return tables;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type, std::type_index base) {
    Tables& tables = Registry();
    TQ_ASSERT(!tables.byName.count(name), "type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    info->baseType = base;
    TypeInfo& added = *info;
    // Must come before the move below, which leaves info null.
    tables.byType[type] = info.get();
    tables.byName[name] = std::move(info);
    return added;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    Tables& tables = Registry();
    auto it = tables.byName.find(name);
    return it == tables.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Tables& tables = Registry();
    auto it = tables.byType.find(type);
    return it == tables.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : Registry().byName) all.push_back(info.get());
    return all;
}

const TypeInfo* TypeInfo::Base() const {
    if (baseType == std::type_index(typeid(void))) return nullptr;
    // Also null when the base is not registered, so the walks below end there.
    return TypeRegistry::Find(baseType);
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& field : t->fields)
            if (field.name == fieldName) return &field;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& operationName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const OperationInfo& op : t->operations)
            if (op.name == operationName) return &op;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& operationName, int arity) const {
    if (arity < 0) return FindOperation(operationName);
    // With Open() and Open(int) on one type, arity 1 passes over the first and returns the second.
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const OperationInfo& op : t->operations)
            if (op.name == operationName && static_cast<int>(op.parameters.size()) == arity) return &op;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all;
    // A name found in both base and derived type is listed twice, the derived one last, so output
    // assigned by name keeps the field that FindField picks.
    if (const TypeInfo* base = Base()) all = base->AllFields();
    for (const FieldInfo& field : fields) all.push_back(&field);
    return all;
}

std::vector<const PropertyInfo*> TypeInfo::AllProperties() const {
    std::vector<const PropertyInfo*> all;
    if (const TypeInfo* base = Base()) all = base->AllProperties();
    for (const PropertyInfo& property : properties) all.push_back(&property);
    return all;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

}  // namespace engine
