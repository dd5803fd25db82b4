package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.Database;
import com.vorlix.zyb.install.core.Kiv;
import com.vorlix.zyb.install.core.WarehouseControlDB;
import com.vorlix.zyb.install.core.ZYBInstallNativeException;
import java.util.Arrays;
import java.util.List;

/**
 * Drives the natives of Database, WarehouseControlDB and Kiv from a JVM, one
 * group per process: java DatabaseDriver GROUP [key=value ...].
 */
public final class DatabaseDriver {
  private static final String INSTANCE_CALL =
      "InstanceManager::getInstance(const char* const, Instance**)";
  private static final String ALIAS_CALL =
      "IDataBaseManager::getDataBasebyAlias(const char*, const char*, IDataBase**)";
  private static final String NO_INSTANCE = "zybnoinst";

  private final Check c = new Check();
  private final DriverArgs args;

  private DatabaseDriver(DriverArgs given) {
    args = given;
  }

  public static void main(String[] argv) {
    DatabaseDriver driver = new DatabaseDriver(new DriverArgs(argv));
    String group = argv[0];
    switch (group) {
      case "databases": driver.databases(); break;
      case "othercurrent": driver.otherCurrentInstance(); break;
      case "warehouse": driver.warehouse(); break;
      case "warehousefail": driver.warehouseFailure(); break;
      case "kiv": driver.kiv(); break;
      default: throw new IllegalArgumentException("no group " + group);
    }
    System.exit(driver.c.finish(group));
  }

  /** The native exception with the code and both texts. */
  private void raises(String what, int code, String javaMethod, String nativeCall,
      Runnable action) {
    ZYBInstallNativeException e = c.raises(what, code, action);
    if (e == null) return;
    c.eq(what + " (Java method)", javaMethod, e.getJavaMethod());
    c.eq(what + " (native call)", nativeCall, e.getNativeCall());
  }

  private static List<String> list(String[] names) {
    return names == null ? null : Arrays.asList(names);
  }

  // --- databases ---

  private void databases() {
    String owner = args.get("owner");
    String empty = args.get("empty");
    String upper = owner.toUpperCase();
    databaseNames(owner, empty, upper);
    hasDatabase(owner, empty, upper);
    schemas(owner, empty);
    tablespaces(owner, empty);
  }

  private void databaseNames(String owner, String empty, String upper) {
    c.eq("databases in directory order", Arrays.asList("SAMPLE", "FARDB", "LOOSE"),
        list(Database.getDatabaseNamesNative(owner)));
    c.eq("asked again", Arrays.asList("SAMPLE", "FARDB", "LOOSE"),
        list(Database.getDatabaseNamesNative(owner)));
    c.eq("an instance without databases", List.of(), list(Database.getDatabaseNamesNative(empty)));
    String method = "Database.getDatabaseNames(String)";
    raises("an unknown instance", 5021, method, INSTANCE_CALL,
        () -> Database.getDatabaseNamesNative(NO_INSTANCE));
    raises("the instance name in another case", 5021, method, INSTANCE_CALL,
        () -> Database.getDatabaseNamesNative(upper));
    raises("an empty instance name", 5021, method, INSTANCE_CALL,
        () -> Database.getDatabaseNamesNative(""));
    c.eq("a null instance name", null, Database.getDatabaseNamesNative(null));
  }

  private void hasDatabase(String owner, String empty, String upper) {
    Object[][] cases = {
      {"by name in small letters", "sample", owner, true},
      {"a remote entry", "FARDB", owner, true},
      {"a directory-only entry", "Loose", owner, true},
      {"the alias is not a name", "SAMP", owner, false},
      {"no such database", "NODB", owner, false},
      {"an empty name", "", owner, false},
      {"in the instance without databases", "SAMPLE", empty, false},
      {"a null database name", null, owner, false},
      {"a null instance name", "SAMPLE", null, false},
    };
    for (Object[] k : cases) {
      c.eq("hasDatabase: " + k[0], k[3], Database.hasDatabaseNative((String) k[1], (String) k[2]));
    }
    String method = "Database.hasDatabase(jstring, jstring)";
    raises("hasDatabase: an unknown instance", 5021, method, INSTANCE_CALL,
        () -> Database.hasDatabaseNative("SAMPLE", NO_INSTANCE));
    raises("hasDatabase: the instance in another case", 5021, method, INSTANCE_CALL,
        () -> Database.hasDatabaseNative("SAMPLE", upper));
  }

  private void schemas(String owner, String empty) {
    c.eq("schemas of the alias", Arrays.asList("SYSCAT", "APP"),
        list(Database.getSchemaNamesNative("SAMP", owner)));
    c.eq("the alias in small letters", Arrays.asList("SYSCAT", "APP"),
        list(Database.getSchemaNamesNative("samp", owner)));
    c.eq("a database without schemas", List.of(), list(Database.getSchemaNamesNative("FAR", owner)));
    String method = "Database.getSchemaNames(String, String)";
    raises("schemas: an alias catalogued under another instance", 5021, method, ALIAS_CALL,
        () -> Database.getSchemaNamesNative("SAMP", empty));
    raises("schemas: the name is not an alias", 5021, method, ALIAS_CALL,
        () -> Database.getSchemaNamesNative("SAMPLE", owner));
    raises("schemas: an unknown instance", 5021, method, INSTANCE_CALL,
        () -> Database.getSchemaNamesNative("SAMP", NO_INSTANCE));
    c.eq("schemas: a null alias", null, Database.getSchemaNamesNative(null, owner));
    c.eq("schemas: a null instance", null, Database.getSchemaNamesNative("SAMP", null));

    Object[][] cases = {
      {"a schema in small letters", "app", true},
      {"SYSCAT", "SYSCAT", true},
      {"no such schema", "NOPE", false},
      {"an empty name", "", false},
      {"a null name", null, false},
    };
    for (Object[] k : cases) {
      c.eq("hasSchema: " + k[0], k[2], Database.hasSchemaNative("SAMP", owner, (String) k[1]));
    }
    c.eq("hasSchema: a null alias", false, Database.hasSchemaNative(null, owner, "APP"));
    String has = "Database.hasSchema(String, String, String)";
    raises("hasSchema: an alias catalogued under another instance", 5021, has, ALIAS_CALL,
        () -> Database.hasSchemaNative("SAMP", empty, "APP"));
    raises("hasSchema: an unknown instance", 5021, has, INSTANCE_CALL,
        () -> Database.hasSchemaNative("SAMP", NO_INSTANCE, "APP"));
  }

  private void tablespaces(String owner, String empty) {
    c.eq("tablespaces of the alias", Arrays.asList("USERSPACE1", "TEMPSPACE1"),
        list(Database.getTablespaceNamesNative("SAMP", owner)));
    raises("tablespaces: an alias catalogued under another instance", 5021,
        "Database.getTableSpaceNames(String, String)", ALIAS_CALL,
        () -> Database.getTablespaceNamesNative("SAMP", empty));
    raises("tablespaces: an unknown instance", 5021,
        "Database.getTablespaceNames(String, String)", INSTANCE_CALL,
        () -> Database.getTablespaceNamesNative("SAMP", NO_INSTANCE));
    c.eq("tablespaces: a null alias", null, Database.getTablespaceNamesNative(null, owner));

    Object[][] cases = {
      {"a tablespace in small letters", "SAMP", "userspace1", true},
      {"the second one", "samp", "TEMPSPACE1", true},
      {"no such tablespace", "SAMP", "NOSPACE", false},
      {"an empty name", "SAMP", "", false},
      {"a null name", "SAMP", null, false},
      {"a null alias", null, "USERSPACE1", false},
      {"an alias the current instance does not hold", "NOPE", "USERSPACE1", false},
    };
    for (Object[] k : cases) {
      c.eq("hasTablespace: " + k[0], k[3],
          Database.hasTablespaceNative((String) k[1], (String) k[2]));
    }
  }

  // Another instance is current: the tablespaces of the named one are read
  // from it all the same, and the current instance is put back afterwards.
  private void otherCurrentInstance() {
    String owner = args.get("owner");
    c.eq("tablespaces read from their own instance", Arrays.asList("USERSPACE1", "TEMPSPACE1"),
        list(Database.getTablespaceNamesNative("SAMP", owner)));
    c.eq("hasTablespace: the current instance holds no such alias", false,
        Database.hasTablespaceNative("SAMP", "USERSPACE1"));
    c.eq("schemas read from their own instance", Arrays.asList("SYSCAT", "APP"),
        list(Database.getSchemaNamesNative("SAMP", owner)));
  }

  // --- warehouse control database ---

  private void warehouse() {
    c.eq("instance name", args.get("instance"), WarehouseControlDB.getExistingInstanceNameNative());
    c.eq("database name", args.get("database"), WarehouseControlDB.getExistingDatabaseNameNative());
    c.eq("schema name", args.get("schema"), WarehouseControlDB.getExistingSchemaNameNative());
  }

  private void warehouseFailure() {
    int code = Integer.parseInt(args.get("code"));
    Runnable[] natives = {
      WarehouseControlDB::getExistingInstanceNameNative,
      WarehouseControlDB::getExistingDatabaseNameNative,
      WarehouseControlDB::getExistingSchemaNameNative,
    };
    for (int i = 0; i < natives.length; ++i) {
      raises("registry failure " + i, code, "getGlobalRegValue", " GlobalRegObj::Get", natives[i]);
    }
  }

  // --- administration server ---

  private void kiv() {
    c.eq("configured", Boolean.parseBoolean(args.get("configured")), Kiv.isKivConfiguredNative());
  }
}
