// Reads and writes serialisation streams with .NET's BinaryFormatter for the
// C++ codec's tests.
//   NrbfPeer.exe dump FILE...   prints each file's root object (see Dump)
//   NrbfPeer.exe write DIR      writes sample streams NAME.bin, their dumps
//                               NAME.txt, and DIR/cases.txt with lines
//                               "NAME standard" (a List<string> grown by Add,
//                               shared strings as one object: the C++ writer
//                               must produce the same bytes) or "NAME other".
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class NrbfPeer
{
    static int Main(string[] args)
    {
        if (args.Length >= 1 && args[0] == "dump")
        {
            for (int i = 1; i < args.Length; ++i)
            {
                Console.Out.Write("file " + Path.GetFileName(args[i]) + "\n");
                try
                {
                    using (var stream = File.OpenRead(args[i]))
                        Console.Out.Write(Dump(new BinaryFormatter().Deserialize(stream)));
                }
                catch (Exception e)
                {
                    Console.Out.Write("error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' ') + "\n");
                }
            }
            return 0;
        }
        if (args.Length == 2 && args[0] == "write")
        {
            WriteSamples(args[1]);
            return 0;
        }
        Console.Error.WriteLine("usage: NrbfPeer.exe dump FILE... | write DIR");
        return 2;
    }

    // One line per fact; strings as "s:" and their UTF-8 bytes in hex.
    static string Dump(object root)
    {
        var text = new StringBuilder();
        var record = root as GameSaveManager.GameSaveData;
        if (record != null)
        {
            text.Append("class GameSaveManager+GameSaveData\n");
            text.Append("member eventsSave " + ListText(record.eventsSave) + "\n");
            text.Append("member items " + ListText(record.items) + "\n");
            text.Append("member sceneName " + (record.sceneName == null ? "null" : "string " + StringText(record.sceneName)) + "\n");
            text.Append("member startPointIndex int32 " + record.startPointIndex + "\n");
            text.Append("member lastAdsWatchTimeTicks int64 " + record.lastAdsWatchTimeTicks + "\n");
        }
        else if (root is List<string>)
        {
            text.Append(ListText((List<string>)root) + "\n");
        }
        else if (root is string)
        {
            text.Append("string " + StringText((string)root) + "\n");
        }
        else
        {
            text.Append("other " + root.GetType().FullName + "\n");
        }
        return text.ToString();
    }

    static string ListText(List<string> list)
    {
        if (list == null) return "null";
        var text = new StringBuilder("list " + list.Count);
        foreach (string item in list) text.Append(" " + StringText(item));
        return text.ToString();
    }

    static string StringText(string value)
    {
        if (value == null) return "null";
        var text = new StringBuilder("s:");
        foreach (byte b in Encoding.UTF8.GetBytes(value)) text.Append(b.ToString("x2"));
        return text.ToString();
    }

    static void WriteSamples(string dir)
    {
        var cases = new StringBuilder();
        Action<string, bool, object> write = (name, standard, root) =>
        {
            using (var stream = File.Create(Path.Combine(dir, name + ".bin")))
                new BinaryFormatter().Serialize(stream, root);
            File.WriteAllText(Path.Combine(dir, name + ".txt"), Dump(root));
            cases.Append(name + (standard ? " standard\n" : " other\n"));
        };

        write("empty", true, new GameSaveManager.GameSaveData());

        var filled = new GameSaveManager.GameSaveData();
        filled.eventsSave.Add("door_open");
        filled.eventsSave.Add("lever_pulled");
        filled.items.Add("key");
        filled.sceneName = "Cellar";
        filled.startPointIndex = 3;
        write("filled", true, filled);

        // One string object in four places: written once, then referenced.
        var shared = new GameSaveManager.GameSaveData();
        string once = string.Concat("sha", "red");
        shared.eventsSave.Add(once);
        shared.eventsSave.Add("x");
        shared.eventsSave.Add(once);
        shared.items.Add(once);
        shared.sceneName = once;
        write("sharedStrings", true, shared);

        var texts = new GameSaveManager.GameSaveData();
        texts.eventsSave.Add(new string('x', 300));
        texts.eventsSave.Add("Z\u00fcrich");
        texts.eventsSave.Add("\u65e5\u672c\u8a9e");
        texts.eventsSave.Add("emoji \U0001F600");
        texts.items.Add("");
        texts.items.Add("line\nbreak");
        texts.sceneName = new string('\u00e9', 100);  // 200 bytes of UTF-8
        write("longAndNonAsciiStrings", true, texts);

        var many = new GameSaveManager.GameSaveData();
        for (int i = 0; i < 513; ++i) many.eventsSave.Add("event_" + i);
        for (int i = 0; i < 300; ++i) many.items.Add("item_" + i);
        write("manyStrings", true, many);

        var nulls = new GameSaveManager.GameSaveData();
        nulls.eventsSave.Add(null);
        nulls.eventsSave.Add("a");
        nulls.eventsSave.Add(null);
        nulls.startPointIndex = -5;
        nulls.lastAdsWatchTimeTicks = long.MinValue;
        write("nullEntriesAndExtremes", true, nulls);

        write("loneList", true, new List<string> { "x", "y" });

        // Capacity above what Add would have grown to, changed lists.
        var capacity = new GameSaveManager.GameSaveData();
        capacity.eventsSave = new List<string>(10) { "a", "b", "c" };
        for (int i = 0; i < 5; ++i) capacity.items.Add("i" + i);
        capacity.items.RemoveAt(0);
        write("capacityAboveSize", false, capacity);

        var copied = new GameSaveManager.GameSaveData();
        copied.eventsSave = new List<string>(new[] { "a", "b", "c" });
        copied.items = new List<string>(new string[0]);
        write("copiedLists", false, copied);

        var distinct = new GameSaveManager.GameSaveData();
        distinct.eventsSave.Add(new string('a', 3));
        distinct.eventsSave.Add(new string('a', 3));
        write("equalStringsAsTwoObjects", false, distinct);

        var sameList = new GameSaveManager.GameSaveData();
        sameList.eventsSave.Add("a");
        sameList.items = sameList.eventsSave;
        write("oneListInTwoMembers", false, sameList);

        write("stringRoot", false, "just a string");

        File.WriteAllText(Path.Combine(dir, "cases.txt"), cases.ToString());
    }
}
