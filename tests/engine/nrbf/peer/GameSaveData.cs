// The save record as the game's own code library defines it. Compiled into
// an assembly named tapquest, the library the C++ writer names.
using System;
using System.Collections.Generic;

[Serializable]
public class GameSaveManager
{
    [Serializable]
    public class GameSaveData
    {
        public List<string> eventsSave = new List<string>();
        public List<string> items = new List<string>();
        public string sceneName;
        public int startPointIndex;
        public long lastAdsWatchTimeTicks;
    }
}
