#pragma once
// Registers the pictures and string tables compiled into zixara_ui (a static library).
void initZixaraResources();
