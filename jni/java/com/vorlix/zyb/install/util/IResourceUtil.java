package com.vorlix.zyb.install.util;

import java.nio.charset.Charset;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** Display names of the product's components, as the wizard's pages show them. */
public final class IResourceUtil {
  private static final Map<String, String> componentNames = new ConcurrentHashMap<>();

  private IResourceUtil() {}

  /** Gives a component token its display name (null removes it). */
  public static void setCompName(String token, String name) {
    if (name == null) componentNames.remove(token);
    else componentNames.put(token, name);
  }

  /** The display name in the platform's encoding, ending with a zero byte; null when unknown. */
  public static byte[] getCompNameBytes(String token) {
    String name = token == null ? null : componentNames.get(token);
    if (name == null) return null;
    byte[] text = name.getBytes(Charset.defaultCharset());
    byte[] out = new byte[text.length + 1];
    System.arraycopy(text, 0, out, 0, text.length);
    return out;
  }
}
