package com.vorlix.zyb.install.core;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** An engine event record as the wizard sees it. */
public abstract class JUREBaseInfo {
  static {
    NativeLibrary.load();
  }

  private static final List<UREListener> listeners = new CopyOnWriteArrayList<>();

  protected long nativeObjAddr;

  protected JUREBaseInfo(long address) {
    nativeObjAddr = address;
  }

  public static void addListener(UREListener listener) {
    listeners.add(listener);
  }

  public static void removeListener(UREListener listener) {
    listeners.remove(listener);
  }

  /** Makes the engine hand its events to the listeners during entry natives. */
  public static int setupEnvironment() {
    return setupEnvironmentNative();
  }

  /** Hands this event to every listener, in the order they were added. */
  public void alertListeners() {
    for (UREListener listener : listeners) listener.eventOccurred(this);
  }

  public long getNativeAddress() {
    return nativeObjAddr;
  }

  public String getFunction() {
    return getFunctionNative();
  }

  public int getInfo() {
    return getInfoNative();
  }

  public int getTPoint() {
    return getTPointNative();
  }

  public int getType() {
    return getTypeNative();
  }

  public void setFunction(String name) {
    setFunctionNative(name);
  }

  public void setInfo(int info) {
    setInfoNative(info);
  }

  public void setTPoint(int tpoint) {
    setTPointNative(tpoint);
  }

  public void setType(int type) {
    setTypeNative(type);
  }

  /** Hands the record to the engine's native listeners. */
  public void sendToNativeLayer() {
    sendJUREBaseInfoToNativeLayerNative();
  }

  private static native int setupEnvironmentNative();

  private native String getFunctionNative();

  private native int getInfoNative();

  private native int getTPointNative();

  private native int getTypeNative();

  private native void setFunctionNative(String name);

  private native void setInfoNative(int info);

  private native void setTPointNative(int tpoint);

  private native void setTypeNative(int type);

  private native void sendJUREBaseInfoToNativeLayerNative();
}
