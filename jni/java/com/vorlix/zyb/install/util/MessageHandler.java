package com.vorlix.zyb.install.util;

import com.vorlix.zyb.install.core.NativeLibrary;

/** Writes the wizard's own lines into the engine's install log. */
public final class MessageHandler {
  static {
    NativeLibrary.load();
  }

  private MessageHandler() {}

  public static native void writeLogNative(byte[] text, int code);
}
