// The objects and server locks alive in this DLL, for DllCanUnloadNow. Any thread.
#pragma once

namespace kx::control {

void ObjectCreated();
void ObjectDestroyed();
bool AnyObjectAlive();

}  // namespace kx::control
