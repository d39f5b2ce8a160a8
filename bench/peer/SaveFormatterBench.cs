// Times .NET's BinaryFormatter (under Mono) on the save record the C++
// benchmark encodes: 200 story events, 50 items. Prints the mean time of one
// Serialize and of one Deserialize in nanoseconds:
//   serialize_ns <n>
//   deserialize_ns <n>
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveFormatterBench
{
    // Runs `operation` repeatedly for about `seconds` after a warm-up and
    // returns the mean nanoseconds per call.
    static double Time(Action operation, double seconds)
    {
        for (int i = 0; i < 200; ++i) operation();
        long calls = 0;
        Stopwatch watch = Stopwatch.StartNew();
        while (watch.Elapsed.TotalSeconds < seconds)
        {
            for (int i = 0; i < 100; ++i) operation();
            calls += 100;
        }
        watch.Stop();
        return watch.Elapsed.TotalMilliseconds * 1e6 / calls;
    }

    public static int Main(string[] args)
    {
        double seconds = args.Length > 0 ? double.Parse(args[0], System.Globalization.CultureInfo.InvariantCulture) : 1.0;
        var data = new GameSaveManager.GameSaveData();
        for (int i = 0; i < 200; ++i) data.eventsSave.Add("chapter2.courtyard.event_" + i);
        for (int i = 0; i < 50; ++i) data.items.Add("inventory_item_" + i);
        data.sceneName = "Level_2_3";
        data.startPointIndex = 2;

        var formatter = new BinaryFormatter();
        byte[] bytes;
        using (var stream = new MemoryStream())
        {
            formatter.Serialize(stream, data);
            bytes = stream.ToArray();
        }
        double serialize = Time(() => {
            var stream = new MemoryStream(bytes.Length);
            formatter.Serialize(stream, data);
        }, seconds);
        double deserialize = Time(() => {
            var read = (GameSaveManager.GameSaveData)formatter.Deserialize(new MemoryStream(bytes, false));
            if (read.items.Count != 50) throw new InvalidDataException("the record did not read back");
        }, seconds);
        Console.WriteLine("serialize_ns " + serialize.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        Console.WriteLine("deserialize_ns " + deserialize.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        return 0;
    }
}
