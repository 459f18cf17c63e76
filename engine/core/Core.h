#pragma once
// Everything a component usually needs from the engine core, in one include, for .cpp files.
// Headers include the core headers they use instead, so that a file including them compiles no
// more than it needs.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
