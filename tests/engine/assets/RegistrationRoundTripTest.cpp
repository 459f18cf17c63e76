// Every registered component's fields read back what was written: for each field, a value other
// than its default is read in, written out, and read in again; the field must keep it, give the
// same JSON the second time, and leave every other field of the component alone. This catches a
// codec whose writer and reader disagree (an axis swapped, a channel dropped) and two registered
// names bound to one member.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadContext.h"
#include "support/RuntimeFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// Equal JSON, numbers compared to a few parts in a hundred thousand (floats and euler angles pass
// through float arithmetic on the way).
bool SameJson(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !SameJson(value, b[key])) return false;
        return true;
    }
    return a == b;
}

// Values of the same shape as `value` but different, each element of a list different from the
// others (so that a swap shows). Codecs refuse the ones that do not fit the field.
std::vector<json> OtherValues(const json& value, int salt = 0) {
    std::vector<json> out;
    switch (value.type()) {
        case json::value_t::boolean:
            out.push_back(!value.get<bool>());
            break;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            for (double candidate : {2.0 + salt, 3.0 + salt, 0.5 + salt})
                if (!SameJson(candidate, value)) out.push_back(candidate);
            break;
        case json::value_t::string:
            // Text, or (for enums) a member by its number.
            for (json candidate : {json("round trip"), json(0), json(1), json(2), json(3)})
                if (candidate != value) out.push_back(candidate);
            break;
        case json::value_t::array:
            if (value.empty()) {
                out = {json::array({2}), json::array({true}), json::array({"round trip"})};
            } else {
                json list = json::array();
                for (size_t i = 0; i < value.size(); ++i) {
                    std::vector<json> element = OtherValues(value[i], static_cast<int>(i));
                    list.push_back(element.empty() ? value[i] : element.front());
                }
                out.push_back(std::move(list));
            }
            break;
        case json::value_t::object: {
            json record = value;
            for (auto& [key, member] : record.items()) {
                std::vector<json> other = OtherValues(member);
                if (!other.empty()) member = other.front();
            }
            if (record != value) out.push_back(std::move(record));
            break;
        }
        default:  // null: a reference or an asset, which a bare component cannot name
            break;
    }
    return out;
}

class RegistrationRoundTripTest : public testsupport::RuntimeFixture {
protected:
    // Every field of `component`, as written.
    std::vector<json> WriteAll(const std::vector<const FieldInfo*>& fields, const Component& component) {
        std::vector<json> values;
        for (const FieldInfo* field : fields) {
            json value;
            field->write(component, save_, value);
            values.push_back(std::move(value));
        }
        return values;
    }

    SaveContext save_;
    LoadContext load_;
};

TEST_F(RegistrationRoundTripTest, EveryFieldOfEveryComponentReadsBackWhatWasWritten) {
    int typesChecked = 0;
    for (const ComponentTypeInfo* type : ComponentRegistry::All()) {
        if (!type->create) continue;
        ++typesChecked;
        const std::vector<const FieldInfo*> fields = type->AllFields();
        const std::unique_ptr<Component> defaults = type->create();
        const std::vector<json> written = WriteAll(fields, *defaults);
        for (size_t f = 0; f < fields.size(); ++f) {
            SCOPED_TRACE(type->name + "." + fields[f]->name + " (default " + written[f].dump() + ")");
            // The default reads back as itself.
            std::string error;
            std::unique_ptr<Component> copy = type->create();
            ASSERT_TRUE(fields[f]->read(*copy, written[f], load_, error)) << error;
            EXPECT_TRUE(SameJson(WriteAll(fields, *copy)[f], written[f]));

            for (const json& other : OtherValues(written[f])) {
                if (!fields[f]->check(other, load_, error)) continue;  // not a value of this field
                std::unique_ptr<Component> changed = type->create();
                ASSERT_TRUE(fields[f]->read(*changed, other, load_, error)) << other.dump() << ": " << error;
                const std::vector<json> after = WriteAll(fields, *changed);
                if (SameJson(after[f], written[f])) {
                    // An enum member given by number may be the default one; a value of the
                    // written kind must change the field.
                    const bool writtenKind =
                        other.type() == written[f].type() || (other.is_number() && written[f].is_number());
                    EXPECT_FALSE(writtenKind) << "reading " << other.dump() << " changed nothing";
                    continue;
                }
                for (size_t g = 0; g < fields.size(); ++g)
                    if (g != f)
                        EXPECT_TRUE(SameJson(after[g], written[g]))
                            << "reading " << other.dump() << " also changed " << fields[g]->name << " to "
                            << after[g].dump();
                // What was written reads back as the same.
                std::unique_ptr<Component> again = type->create();
                ASSERT_TRUE(fields[f]->read(*again, after[f], load_, error))
                    << after[f].dump() << ": " << error;
                EXPECT_TRUE(SameJson(WriteAll(fields, *again)[f], after[f]))
                    << "read " << other.dump() << ", wrote " << after[f].dump() << ", which reads back as "
                    << WriteAll(fields, *again)[f].dump();
                break;
            }
        }
    }
    EXPECT_GT(typesChecked, 0);
}

}  // namespace
