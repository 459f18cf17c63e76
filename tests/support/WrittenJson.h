#pragma once
// The JSON a field codec writes for a value, as one expression for test assertions.

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"

namespace testsupport {

template <class T>
nlohmann::json Written(const T& value, engine::SaveContext& context) {
    nlohmann::json out;
    engine::FieldCodec<T>::Write(value, context, out);
    return out;
}

}  // namespace testsupport
