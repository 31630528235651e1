// The class library's own binary formatter on the other side of the save-file tests.
//
//   SavePeer write OUT [LIBRARY]   reads a description from stdin, writes OUT
//   SavePeer read IN               prints IN's dictionary as a description
//   SavePeer zoo OUT               writes a graph that uses every array and primitive form
//
// Description: one entry per line, fields separated by tabs; "\\", "\t", "\n" escape.
//   int KEY N | str KEY TEXT | bool KEY true|false | null KEY | long KEY N | double KEY X
//   shop KEY CAPACITY        then: item NAME COST true|false   (appended to that list)
//   remove KEY
// LIBRARY, when given, replaces the assembly name written for SaveData and ShopItemInfo.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
class SaveData {
    public Dictionary<string, object> saveDict = new Dictionary<string, object>();
}

[Serializable]
class ShopItemInfo : ISerializable {
    public string itemName = "Item";
    public int itemCost;
    public bool isItemBought;
    public ShopItemInfo() {}
    protected ShopItemInfo(SerializationInfo info, StreamingContext context) {
        itemName = info.GetString("itemName");
        itemCost = info.GetInt32("itemCost");
        isItemBought = info.GetBoolean("isItemBought");
    }
    public void GetObjectData(SerializationInfo info, StreamingContext context) {
        info.AddValue("itemName", itemName);
        info.AddValue("itemCost", itemCost);
        info.AddValue("isItemBought", isItemBought);
    }
}

[Serializable]
class Zoo {
    public int[] ints = {1, -2, 3};
    public string[] strings = {"a", null, "c"};
    public object[] objects = {1, "two", null, null, null, 3.5};
    public int[,] grid = {{1, 2, 3}, {4, 5, 6}};
    public int[][] jagged = {new[] {1}, null, new[] {2, 3}};
    public Array offset = Array.CreateInstance(typeof(int), new[] {2}, new[] {5});
    public byte u8 = 200; public sbyte i8 = -5; public short i16 = -300; public ushort u16 = 60000;
    public uint u32 = 4000000000; public long i64 = -5000000000; public ulong u64 = 18000000000000000000;
    public float f32 = 1.5f; public double f64 = -2.25; public char ch = 'é'; public decimal dec = 12.5m;
    public TimeSpan span = TimeSpan.FromSeconds(90); public DateTime when = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
    public Zoo self;
    public Zoo() { self = this; offset.SetValue(7, 5); offset.SetValue(8, 6); }
}

class AnyAssemblyBinder : SerializationBinder {
    public string Library;
    public override Type BindToType(string assemblyName, string typeName) {
        // Our own classes match whatever library the file names.
        if (typeName == "SaveData") return typeof(SaveData);
        if (typeName == "ShopItemInfo") return typeof(ShopItemInfo);
        if (typeName.StartsWith("System.Collections.Generic.List`1[[ShopItemInfo,")) return typeof(List<ShopItemInfo>);
        return Type.GetType(typeName + ", " + assemblyName);
    }
    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        assemblyName = null;
        typeName = null;
        if (Library != null && (type == typeof(SaveData) || type == typeof(ShopItemInfo))) assemblyName = Library;
    }
}

static class SavePeer {
    static string Unescape(string s) {
        var b = new StringBuilder();
        for (int i = 0; i < s.Length; ++i) {
            if (s[i] == '\\' && i + 1 < s.Length) {
                char c = s[++i];
                b.Append(c == 't' ? '\t' : c == 'n' ? '\n' : c);
            } else b.Append(s[i]);
        }
        return b.ToString();
    }
    static string Escape(string s) { return s.Replace("\\", "\\\\").Replace("\t", "\\t").Replace("\n", "\\n"); }

    static int Write(string path, string library) {
        var data = new SaveData();
        List<ShopItemInfo> list = null;
        var stdin = new StreamReader(Console.OpenStandardInput(), new UTF8Encoding(false));
        string line;
        while ((line = stdin.ReadLine()) != null) {
            if (line.Length == 0) continue;
            string[] f = line.Split('\t');
            for (int i = 0; i < f.Length; ++i) f[i] = Unescape(f[i]);
            var d = data.saveDict;
            switch (f[0]) {
                case "int": d[f[1]] = int.Parse(f[2], CultureInfo.InvariantCulture); break;
                case "long": d[f[1]] = long.Parse(f[2], CultureInfo.InvariantCulture); break;
                case "double": d[f[1]] = double.Parse(f[2], CultureInfo.InvariantCulture); break;
                case "str": d[f[1]] = f[2]; break;
                case "bool": d[f[1]] = f[2] == "true"; break;
                case "null": d[f[1]] = null; break;
                case "remove": d.Remove(f[1]); break;
                case "shop": list = new List<ShopItemInfo>(int.Parse(f[2])); d[f[1]] = list; break;
                case "item":
                    list.Add(new ShopItemInfo { itemName = f[1], itemCost = int.Parse(f[2]), isItemBought = f[3] == "true" });
                    break;
                default: throw new Exception("unknown line: " + line);
            }
        }
        var formatter = new BinaryFormatter();
        if (library != null) formatter.Binder = new AnyAssemblyBinder { Library = library };
        using (var file = File.Create(path)) formatter.Serialize(file, data);
        return 0;
    }

    static int Read(string path) {
        var formatter = new BinaryFormatter { Binder = new AnyAssemblyBinder() };
        SaveData data;
        using (var file = File.OpenRead(path)) data = (SaveData)formatter.Deserialize(file);
        var o = new StringBuilder();
        foreach (var e in data.saveDict) {
            string k = Escape(e.Key);
            object v = e.Value;
            if (v == null) o.Append("null\t" + k + "\n");
            else if (v is int) o.Append("int\t" + k + "\t" + ((int)v).ToString(CultureInfo.InvariantCulture) + "\n");
            else if (v is long) o.Append("long\t" + k + "\t" + ((long)v).ToString(CultureInfo.InvariantCulture) + "\n");
            else if (v is double) o.Append("double\t" + k + "\t" + ((double)v).ToString("R", CultureInfo.InvariantCulture) + "\n");
            else if (v is bool) o.Append("bool\t" + k + "\t" + ((bool)v ? "true" : "false") + "\n");
            else if (v is string) o.Append("str\t" + k + "\t" + Escape((string)v) + "\n");
            else if (v is List<ShopItemInfo>) {
                var l = (List<ShopItemInfo>)v;
                o.Append("shop\t" + k + "\t" + l.Count + "\n");
                foreach (var it in l)
                    o.Append("item\t" + Escape(it.itemName) + "\t" + it.itemCost + "\t" + (it.isItemBought ? "true" : "false") + "\n");
            } else throw new Exception("unexpected value type " + v.GetType());
        }
        var stdout = Console.OpenStandardOutput();
        byte[] bytes = new UTF8Encoding(false).GetBytes(o.ToString());
        stdout.Write(bytes, 0, bytes.Length);
        return 0;
    }

    static int Main(string[] args) {
        try {
            if (args.Length >= 2 && args[0] == "write") return Write(args[1], args.Length > 2 ? args[2] : null);
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 2 && args[0] == "zoo") {
                using (var file = File.Create(args[1])) new BinaryFormatter().Serialize(file, new Zoo());
                return 0;
            }
            Console.Error.WriteLine("usage: SavePeer write OUT [LIBRARY] | read IN | zoo OUT");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
