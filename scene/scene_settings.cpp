/*
 * Scans the settings file for the texture filter; a repeated key overwrites the earlier value, so
 * the last one wins.
 */
#include <cstdio>
#include <cstring>

#include "scene/scene.h"
#include "state/settings.h"

bool Scene::readSceneSettings(const char* fileName)
{
    std::FILE* file = openSettingsFile(fileName);
    if (!file) {
        textureFilter = 2;
        return false;
    }
    // -1 stands for "key not found": the range check below turns it, like a value of 7, into 2.
    textureFilter = -1;
    char line[SETTINGS_LINE_SIZE];
    char key[SETTINGS_LINE_SIZE];
    char value[SETTINGS_LINE_SIZE];
    // This reader takes the key as written, capitals and all.
    while (readSettingsLine(line, file, key, value, SETTINGS_LINE_SIZE)) {
        if (std::strcmp(key, "filterForTexture") == 0)
            textureFilter = settingsNumber(value);
    }
    std::fclose(file);
    if (textureFilter < 0 || textureFilter > 3)
        textureFilter = 2;
    return true;
}
