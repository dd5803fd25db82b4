package com.vorlix.zyb.install.core;

/**
 * The names of the warehouse control database already on the machine, as its
 * global-registry record holds them; empty texts when there is no record.
 */
public final class WarehouseControlDB {
  static {
    NativeLibrary.load();
  }

  private WarehouseControlDB() {}

  public static native String getExistingInstanceNameNative();

  public static native String getExistingDatabaseNameNative();

  public static native String getExistingSchemaNameNative();
}
