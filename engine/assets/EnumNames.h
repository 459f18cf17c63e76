#pragma once
// Member names of enumerations, for scenes and settings (fields are written by member name) and
// for analytics (member names are the texts that go out). Declare the names of an existing enum
// once, at namespace scope in the namespace of the enum (a nested enum is named qualified):
//
//     enum class PoliceMoveType { incremental = 0, yoyo = 1 };
//     ENGINE_ENUM(PoliceMoveType, incremental, yoyo)
//
//     EnumName(PoliceMoveType::yoyo)              -> "yoyo"
//     EnumFromName<PoliceMoveType>("incremental")  -> PoliceMoveType::incremental
//
// List member names only (the values come from the enum itself). The spelling is kept exactly as
// written in the macro.

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <class E>
class EnumNameTable {
public:
    struct Entry {
        std::string name;
        E value;
    };

    // `spelled` is the macro's member list as written ("incremental, yoyo").
    EnumNameTable(std::string_view typeName, std::string_view spelled, std::initializer_list<E> values)
        : typeName_(typeName) {
        auto value = values.begin();
        while (!spelled.empty()) {
            size_t comma = spelled.find(',');
            std::string_view name = spelled.substr(0, comma);
            spelled = comma == std::string_view::npos ? std::string_view() : spelled.substr(comma + 1);
            while (!name.empty() && name.front() == ' ')
                name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\n'))
                name.remove_suffix(1);
            if (name.empty()) continue;
            assert(value != values.end());
            entries_.push_back({std::string(name), *value++});
        }
        assert(value == values.end() && "ENGINE_ENUM: every member needs a plain name");
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& typeName() const { return typeName_; }

private:
    std::string typeName_;
    std::vector<Entry> entries_;
};

// True for enums declared with ENGINE_ENUM.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EngineEnumNames(e) } -> std::same_as<const EnumNameTable<E>&>;
};

// The member's name, or "" for a value that is not a declared member. The view points into a
// table that lives for the whole process.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& entry : EngineEnumNames(value).entries())
        if (entry.value == value) return entry.name;
    return {};
}

// The member with this exact name; nullopt when there is none.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EngineEnumNames(E{}).entries())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The declared members, in declaration order.
template <NamedEnum E>
const std::vector<typename EnumNameTable<E>::Entry>& EnumMembers() {
    return EngineEnumNames(E{}).entries();
}

}  // namespace engine

#define ENGINE_ENUM(Type, ...)                                                           \
    [[maybe_unused]] inline const ::engine::EnumNameTable<Type>& EngineEnumNames(Type) { \
        static const ::engine::EnumNameTable<Type> table = [] {                          \
            using enum Type;                                                             \
            return ::engine::EnumNameTable<Type>(#Type, #__VA_ARGS__, {__VA_ARGS__});    \
        }();                                                                             \
        return table;                                                                    \
    }
