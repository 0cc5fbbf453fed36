#pragma once

// The program's Qt resources (built-in pages, pictures, default files) live in its static
// library and must be registered before their first use. Safe to call any number of times.
void EnsureResources();
